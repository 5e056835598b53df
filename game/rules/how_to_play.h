#pragma once
// The rules as the "How to play" page tells them, with one worked deal whose scores are the ones the
// game computes (a test holds the text to dealScore).

#include <string>
#include <vector>

namespace game {

// The page's title and its paragraphs, in order.
inline constexpr const char* HOW_TO_PLAY_TITLE = "How to play";
const std::vector<std::string>& howToPlayParagraphs();
// The worked deal's lines, one per seat: "<seat> bid B, took T: S" (also among the paragraphs).
const std::vector<std::string>& workedDealLines();

}  // namespace game
