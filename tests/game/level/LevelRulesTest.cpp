// The level table in code and the one in docs/levels.md are the same table: a level designed in
// the document with another outfit, ending view, start mode or rating prompt than the code gives it
// shows up here with its row number.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "game/level/LevelRules.h"

namespace kinday::test {
namespace {

std::vector<std::string> Cells(const std::string& row) {
    std::vector<std::string> cells;
    std::stringstream in(row);
    std::string cell;
    std::getline(in, cell, '|');  // before the first bar
    while (std::getline(in, cell, '|')) cells.push_back(cell);
    return cells;
}

bool Has(const std::string& text, const std::string& what) { return text.find(what) != std::string::npos; }
bool Begins(const std::string& cell, const std::string& what) {
    const size_t first = cell.find_first_not_of(' ');
    return first != std::string::npos && cell.compare(first, what.size(), what) == 0;
}

Outfit FirstOutfit(const std::string& cell) {
    const size_t at = cell.find("Texture");
    if (at == std::string::npos || at + 7 >= cell.size()) return Outfit::None;
    switch (cell[at + 7]) {
        case '1': return Outfit::Texture1;
        case '2': return Outfit::Texture2;
        case '3': return Outfit::Texture3;
        default: return Outfit::None;
    }
}

TEST(LevelRules, EveryRowMatchesTheDesignTable) {
    std::ifstream in(std::string(KINDAY_DOCS) + "/levels.md");
    ASSERT_TRUE(in) << "docs/levels.md";
    std::string line;
    while (std::getline(in, line) && !line.starts_with("| # | mission")) {}
    std::getline(in, line);  // the rule under the header
    int rows = 0;
    while (std::getline(in, line) && line.starts_with("|")) {
        const std::vector<std::string> c = Cells(line);
        ASSERT_GE(c.size(), 6u) << line;
        const int level = std::stoi(c[0]);
        const LevelRule* rule = RuleOf(level);
        ASSERT_NE(rule, nullptr) << "level " << level << " is designed but has no row in LevelRules.cpp";
        EXPECT_EQ(rule->outfit, FirstOutfit(c[2])) << "level " << level << " outfit";
        EXPECT_EQ(rule->drivingCamera, Has(c[3], "in the car")) << "level " << level << " start mode";
        EXPECT_EQ(rule->controls == StartControls::Kick, Has(c[3], "kick controls")) << "level " << level << " start mode";
        EXPECT_EQ(rule->keepsEndingView, Begins(c[4], "keeps its view")) << "level " << level << " camera at success";
        EXPECT_EQ(rule->ownEndPanel, Has(c[4], "WinEnd")) << "level " << level << " camera at success";
        EXPECT_EQ(rule->ratingPrompt, Has(c[5], "yes")) << "level " << level << " rating prompt";
        EXPECT_EQ(level, rows) << "rows out of order";
        ++rows;
    }
    EXPECT_EQ(rows, LevelCount()) << "the document and the code have a different number of levels";
}

}  // namespace
}  // namespace kinday::test
