#pragma once
// Ids of the language texts that the application itself shows (the keys of
// data/lang/keys).
namespace text {
constexpr int CONFIRM = 443; // "Are you sure?"
constexpr int YES = 444;
constexpr int NO = 445;
constexpr int OK = 446;
} // namespace text
