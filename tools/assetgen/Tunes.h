#pragma once
// The tunes file: short pieces of music written as notes, one block per tune.
//
//   tune NAME
//     tempo 126                 beats per minute
//     meter 4                   beats per bar
//     voices lead=square bass=triangle chords=pad
//     melody D5 F#5:0.5 A5:0.5 D6:1.5 A5:0.5 | B5 ...
//     bass   [D3:0.5 D2:0.5]*4 | ...
//     chords D:4 | Bm:4 | ...
//     drums  k.h.s.h. | k.k.s.h.
//
// A note is a letter, an optional # or b and an octave (C4 is middle C), or
// r for a rest, followed by ":beats" (1 when left out; "1/3" allowed).
// "*N" repeats a note or a [bracketed group] N times; "|" marks bars and is
// not counted. A chord is a root with a quality (m 7 m7 maj7 dim sus2 sus4,
// or none for major) and ":beats". A drum bar is one character per step
// (k kick, s snare, h hat, o open hat, c crash, x kick and hat, . none);
// the bars of the drum line repeat over the tune. Lines that start with
// blank space continue the line above. Every part must last the same
// whole number of bars.
#include <string>
#include <vector>

namespace assetgen {

struct Note {
    int midi = -1;     // -1: a rest
    double beats = 1.0;
};

struct Chord {
    int root = -1;             // pitch class 0..11 (C = 0); -1: a rest
    std::vector<int> intervals; // semitones above the root
    double beats = 1.0;
};

struct Tune {
    std::string name;
    int line = 0; // where the block starts
    double tempo = 120.0;
    int meter = 4;
    std::string leadVoice = "square";
    std::string bassVoice = "triangle";
    std::string chordVoice = "pad";
    std::vector<Note> melody;
    std::vector<Note> bass;
    std::vector<Chord> chords;
    std::vector<std::string> drumBars;
    double beats() const; // the length of the melody
};

// Reads the tunes file's text. False with a message naming the line on the
// first error.
[[nodiscard]] bool parseTunes(const std::string& text, std::vector<Tune>& out, std::string& error);

} // namespace assetgen
