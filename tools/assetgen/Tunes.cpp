/*
 * Parses a text description of tunes into Tune records. Lines are first stripped of '#' comments,
 * and indented continuation lines are joined to the part line above them. Each joined line is then
 * dispatched by its first word. A 'tune' line opens a record, and later tempo, meter, voices,
 * melody, bass, chords and drums lines fill it; note and chord tokens pass through expand before
 * they are parsed one by one. finish checks each tune only when the next 'tune' line or the end of
 * the text is reached, so lengths are compared once all its parts are known. Any error stops
 * parsing with a message that starts with 'tunes:' and a line number.
 */
#include "Tunes.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <map>
#include <set>
#include <sstream>

namespace assetgen {

namespace {

// Splits on runs of whitespace, so neither extra spaces nor empty text yield empty words.
std::vector<std::string> words(const std::string& text)
{
    std::vector<std::string> out;
    std::istringstream in(text);
    std::string w;
    while (in >> w)
        out.push_back(w);
    return out;
}

// "1", "0.5", "1.5", "1/3".
bool parseBeats(const std::string& text, double& out)
{
    if (text.empty())
        return false;
    // A fraction is two decimal numbers, so "1/3" gives 0.333...; a zero or negative denominator
    // is rejected before the division.
    const size_t slash = text.find('/');
    char* end = nullptr;
    if (slash != std::string::npos) {
        const std::string over = text.substr(0, slash);
        const std::string under = text.substr(slash + 1);
        const double a = std::strtod(over.c_str(), &end);
        // Each side must be consumed entirely: "1x/2" stops at 'x' and fails.
        if (over.empty() || *end)
            return false;
        const double b = std::strtod(under.c_str(), &end);
        if (under.empty() || *end || b <= 0.0)
            return false;
        out = a / b;
    } else {
        out = std::strtod(text.c_str(), &end);
        if (*end)
            return false;
    }
    // Even a clean parse fails outside (0, 64]: "0" and "65" are both rejected.
    return out > 0.0 && out <= 64.0;
}

// Pitch class of "C", "C#", "Db"...; the letters used are removed from `text`.
bool parsePitchClass(std::string& text, int& out)
{
    static const std::map<char, int> letters = {{'C', 0}, {'D', 2}, {'E', 4}, {'F', 5},
                                                {'G', 7}, {'A', 9}, {'B', 11}};
    // Only the uppercase letters start a pitch; a lowercase 'b' is read only after the letter, as
    // a flat.
    if (text.empty() || !letters.count(text[0]))
        return false;
    out = letters.at(text[0]);
    size_t used = 1;
    if (text.size() > 1 && (text[1] == '#' || text[1] == 'b')) {
        out += text[1] == '#' ? 1 : -1;
        used = 2;
    }
    // Adding 12 before the modulo turns Cb (0 - 1) into 11 rather than -1.
    out = (out + 12) % 12;
    // What remains is the octave digit for a note or the quality for a chord.
    text.erase(0, used);
    return true;
}

// Splits "head:beats" into its head and its beats (1 without a colon);
// false when the beats do not parse.
bool splitBeats(const std::string& token, std::string& head, double& beats)
{
    head = token;
    beats = 1.0;
    // Only the first colon splits, so "C4:1:2" passes "1:2" to parseBeats, which fails at the
    // second colon.
    const size_t colon = token.find(':');
    if (colon != std::string::npos) {
        if (!parseBeats(token.substr(colon + 1), beats))
            return false;
        head = token.substr(0, colon);
    }
    return true;
}

// "D5", "F#4:0.5", "r:2".
bool parseNote(const std::string& token, Note& out)
{
    std::string head;
    if (!splitBeats(token, head, out.beats))
        return false;
    if (head == "r") {
        out.midi = -1;
        return true;
    }
    int pc = 0;
    if (!parsePitchClass(head, pc))
        return false;
    // Exactly one digit must follow the pitch, so octaves run 0 to 9; "C10" and "C#" both fail.
    if (head.size() != 1 || !std::isdigit(static_cast<unsigned char>(head[0])))
        return false;
    // The octave follows the pitch's letter: Cb4 is B3, B#3 is C4.
    int octave = head[0] - '0';
    // token[0] is the letter, because parsePitchClass accepted it as the head's first character.
    const char letter = token[0];
    if (letter == 'C' && pc == 11)
        --octave;
    if (letter == 'B' && pc == 0)
        ++octave;
    // C4 is (4+1)*12+0 = 60; Cb4 drops to octave 3 with pitch class 11, giving 4*12+11 = 59.
    out.midi = (octave + 1) * 12 + pc;
    return true;
}

bool parseChord(const std::string& token, Chord& out)
{
    // The text left after the pitch picks the intervals: "Am:2" leaves "m" and gives 0,3,7 above
    // root 9, while a bare letter leaves "" and gives the major triad.
    static const std::map<std::string, std::vector<int>> qualities = {
        {"", {0, 4, 7}},      {"m", {0, 3, 7}},       {"7", {0, 4, 7, 10}},  {"m7", {0, 3, 7, 10}},
        {"maj7", {0, 4, 7, 11}}, {"dim", {0, 3, 6}}, {"sus2", {0, 2, 7}}, {"sus4", {0, 5, 7}},
    };
    std::string head;
    if (!splitBeats(token, head, out.beats))
        return false;
    // A chord rest sets root to -1 and leaves intervals untouched.
    if (head == "r") {
        out.root = -1;
        return true;
    }
    if (!parsePitchClass(head, out.root))
        return false;
    const auto q = qualities.find(head);
    if (q == qualities.end())
        return false;
    out.intervals = q->second;
    return true;
}

// Expands "*N" and "[...]*N" and drops bar lines.
bool expand(const std::vector<std::string>& tokens, std::vector<std::string>& out, std::string& error)
{
    // One token list per open bracket sits on top of the result list at the bottom. A group
    // collects in the top list and is copied into the list below when it closes.
    std::vector<std::vector<std::string>> stack(1);
    for (const std::string& raw : tokens) {
        if (raw == "|")
            continue;
        std::string t = raw;
        if (t == "[") {
            stack.emplace_back();
            continue;
        }
        // A bracket may stand alone or start a token: "[C4" opens a group whose first token is C4.
        if (!t.empty() && t[0] == '[') {
            stack.emplace_back();
            t.erase(0, 1);
        }
        int times = 1;
        bool bCloses = false;
        const size_t star = t.find('*');
        std::string body = t;
        if (star != std::string::npos) {
            char* end = nullptr;
            // "C4*3" repeats the token three times, but in "D4]*2" the count belongs to the group
            // that the token closes.
            times = static_cast<int>(std::strtol(t.c_str() + star + 1, &end, 10));
            if (*end || times < 1 || times > 64) {
                error = "bad repeat in '" + raw + "'";
                return false;
            }
            body = t.substr(0, star);
        }
        if (!body.empty() && body.back() == ']') {
            bCloses = true;
            body.pop_back();
        }
        if (!body.empty()) {
            // The body of a closing token is added once; its count is applied to the whole group
            // below.
            for (int i = 0; i < (bCloses ? 1 : times); ++i)
                stack.back().push_back(body);
        }
        if (bCloses) {
            if (stack.size() < 2) {
                error = "']' without '['";
                return false;
            }
            std::vector<std::string> group = std::move(stack.back());
            stack.pop_back();
            // "[C4 D4]*2" yields C4 D4 C4 D4, and nested groups multiply their counts.
            for (int i = 0; i < times; ++i)
                stack.back().insert(stack.back().end(), group.begin(), group.end());
        }
    }
    if (stack.size() != 1) {
        error = "'[' without ']'";
        return false;
    }
    out = std::move(stack[0]);
    return true;
}

double totalBeats(const std::vector<Note>& notes)
{
    double sum = 0.0;
    for (const Note& n : notes)
        sum += n.beats;
    return sum;
}

double totalBeats(const std::vector<Chord>& chords)
{
    double sum = 0.0;
    for (const Chord& c : chords)
        sum += c.beats;
    return sum;
}

// Compares beats per bar with the nearest whole number within 1e-6, so three "1/3" beats still
// make one whole beat despite rounding.
bool wholeBars(double beats, int meter) { return std::fabs(beats / meter - std::round(beats / meter)) < 1e-6; }

bool finish(Tune& t, std::string& error)
{
    const double beats = t.beats();
    // The melody sets the length that the other parts must match; an empty melody fails here too.
    if (t.melody.empty() || !wholeBars(beats, t.meter)) {
        error = "the melody of '" + t.name + "' must last a whole number of bars";
        return false;
    }
    // Bass and chords are optional, but when present their total beats must equal the melody's.
    if (!t.bass.empty() && std::fabs(totalBeats(t.bass) - beats) > 1e-6) {
        error = "the bass of '" + t.name + "' is not as long as its melody";
        return false;
    }
    if (!t.chords.empty() && std::fabs(totalBeats(t.chords) - beats) > 1e-6) {
        error = "the chords of '" + t.name + "' are not as long as its melody";
        return false;
    }
    return true;
}

} // namespace

double Tune::beats() const { return totalBeats(melody); }

bool parseTunes(const std::string& text, std::vector<Tune>& out, std::string& error)
{
    // On failure, out keeps the tunes that were added before the error.
    out.clear();
    // Join continuation lines to the line they continue.
    struct Line {
        int number;
        std::string text;
    };
    std::vector<Line> lines;
    std::istringstream in(text);
    std::string raw;
    int number = 0;
    while (std::getline(in, raw)) {
        ++number;
        const size_t hash = raw.find('#');
        // '#' begins a comment only at the start of a word: F#4 is a note.
        if (hash != std::string::npos && (hash == 0 || std::isspace(static_cast<unsigned char>(raw[hash - 1]))))
            raw.erase(hash);
        // Blank lines are skipped but still counted, so reported numbers match the text.
        if (words(raw).empty())
            continue;
        // Indented words that are not a key continue the notes of the line above.
        static const std::set<std::string> keys = {"tune", "tempo", "meter", "voices",
                                                   "melody", "bass", "chords", "drums"};
        static const std::set<std::string> parts = {"melody", "bass", "chords", "drums"};
        // A line continues the one above only when it is indented, its first word is not a key,
        // and the line above starts with a part key. The joined line keeps the number of the line
        // it joins; raw[0] exists because raw has words.
        const bool bContinues = std::isspace(static_cast<unsigned char>(raw[0])) && !lines.empty() &&
                                !keys.count(words(raw)[0]) && parts.count(words(lines.back().text)[0]);
        if (bContinues)
            lines.back().text += " " + raw;
        else
            lines.push_back({number, raw});
    }

    // Points into out, which push_back may reallocate; it is set again right after each push.
    Tune* tune = nullptr;
    for (const Line& line : lines) {
        const std::vector<std::string> w = words(line.text);
        const std::string where = "tunes:" + std::to_string(line.number) + ": ";
        // Never empty, because lines without words were dropped above.
        const std::string& key = w[0];
        if (key == "tune") {
            // The previous tune is checked before a new one starts, and its error carries that
            // tune's own line number.
            if (tune && !finish(*tune, error)) {
                error = "tunes:" + std::to_string(tune->line) + ": " + error;
                return false;
            }
            if (w.size() != 2) {
                error = where + "expected 'tune NAME'";
                return false;
            }
            // A second 'tune' line with the same name fails at that second line.
            for (const Tune& t : out)
                if (t.name == w[1]) {
                    error = where + "tune '" + w[1] + "' is defined twice";
                    return false;
                }
            out.push_back(Tune());
            tune = &out.back();
            tune->name = w[1];
            tune->line = line.number;
            continue;
        }
        if (!tune) {
            error = where + "'" + key + "' before any 'tune'";
            return false;
        }
        const std::vector<std::string> args(w.begin() + 1, w.end());
        if (key == "tempo" || key == "meter") {
            char* end = nullptr;
            // The argument count is tested first, so end is read only after a parse. Tempo must
            // lie in 30..300, and meter must be a whole number in 1..16: "meter 3.5" fails.
            const double v = args.size() == 1 ? std::strtod(args[0].c_str(), &end) : 0.0;
            if (args.size() != 1 || *end || v < (key == "tempo" ? 30.0 : 1.0) || v > (key == "tempo" ? 300.0 : 16.0) ||
                (key == "meter" && v != std::floor(v))) {
                error = where + "bad " + key;
                return false;
            }
            if (key == "tempo")
                tune->tempo = v;
            else
                tune->meter = static_cast<int>(v);
        } else if (key == "voices") {
            for (const std::string& a : args) {
                const size_t eq = a.find('=');
                const std::string part = a.substr(0, eq);
                const std::string value = eq == std::string::npos ? "" : a.substr(eq + 1);
                // Each argument is part=value for lead, bass or chords. An unknown part or an
                // empty value fails, and a later voices line overwrites earlier values.
                std::string* slot = part == "lead" ? &tune->leadVoice
                                    : part == "bass" ? &tune->bassVoice
                                    : part == "chords" ? &tune->chordVoice
                                                       : nullptr;
                if (!slot || value.empty()) {
                    error = where + "bad voice '" + a + "'";
                    return false;
                }
                *slot = value;
            }
        } else if (key == "melody" || key == "bass") {
            std::vector<std::string> tokens;
            if (!expand(args, tokens, error)) {
                error = where + error;
                return false;
            }
            // Notes are appended, so several melody or bass lines of one tune continue each other.
            std::vector<Note>& notes = key == "melody" ? tune->melody : tune->bass;
            for (const std::string& t : tokens) {
                Note n;
                if (!parseNote(t, n)) {
                    error = where + "bad note '" + t + "'";
                    return false;
                }
                notes.push_back(n);
            }
        } else if (key == "chords") {
            std::vector<std::string> tokens;
            if (!expand(args, tokens, error)) {
                error = where + error;
                return false;
            }
            for (const std::string& t : tokens) {
                Chord c;
                if (!parseChord(t, c)) {
                    error = where + "bad chord '" + t + "'";
                    return false;
                }
                tune->chords.push_back(c);
            }
        } else if (key == "drums") {
            for (const std::string& a : args) {
                if (a == "|")
                    continue;
                // A drum bar is one word made only of the letters k, s, h, o, c, x and '.', kept
                // as written; bar lines are skipped.
                if (a.find_first_not_of("kshocx.") != std::string::npos) {
                    error = where + "bad drum bar '" + a + "'";
                    return false;
                }
                tune->drumBars.push_back(a);
            }
        } else {
            error = where + "unknown key '" + key + "'";
            return false;
        }
    }
    // The last tune is checked here. Text with no tune at all succeeds and leaves out empty.
    if (tune && !finish(*tune, error)) {
        error = "tunes:" + std::to_string(tune->line) + ": " + error;
        return false;
    }
    return true;
}

} // namespace assetgen
