// The folders of src/ in their layers: a file includes only its own layer or
// lower ones, two folders of one layer do not include each other, no include
// climbs through ../, and nothing below ui/ and app/ includes Qt.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;

const std::map<std::string, int> layer_of = {
    {"numeric", 1},    {"model", 2}, {"specs", 3},  {"engine", 3}, {"synthesis", 4}, {"networks", 5},
    {"transforms", 5}, {"parts", 5}, {"table", 6},  {"order", 4},  {"graphs", 6},    {"exports", 6},
    {"ui", 7},         {"app", 7},
};
const int lowest_qt_layer = 7;

struct TInclusion {
    std::string file, from, to;  // the including file, its folder, the included folder
};

// What an include line reaches: a folder of src/ (written "folder/..." or
// <folder/...>), "Qt", "../" for a path that climbs out of the folder system,
// or nothing (the standard library, Boost, the system).
std::optional<std::string> included_folder(const std::string& line)
{
    static const std::regex climbing(R"(^\s*#\s*include\s*[<"][^>"]*\.\./)");
    static const std::regex folder(R"(^\s*#\s*include\s*([<"])([a-z_]+)/)");
    static const std::regex qt(R"(^\s*#\s*include\s*<Q)");
    std::smatch m;
    if (std::regex_search(line, climbing))
        return "../";
    if (std::regex_search(line, m, folder) && (m[1] == "\"" || layer_of.count(m[2])))
        return m[2];
    if (std::regex_search(line, qt))
        return "Qt";
    return std::nullopt;
}

// Every inclusion of a folder of src/ or of Qt in the sources and headers.
std::vector<TInclusion> inclusions(const fs::path& src)
{
    std::vector<TInclusion> found;
    for (const auto& entry : fs::recursive_directory_iterator(src)) {
        const fs::path& path = entry.path();
        const fs::path ext = path.extension();
        if (!entry.is_regular_file() || (ext != ".h" && ext != ".hpp" && ext != ".cpp" && ext != ".cc"))
            continue;
        const std::string from = fs::relative(path, src).begin()->string();
        std::ifstream in(path);
        std::string line;
        while (std::getline(in, line))
            if (const std::optional<std::string> to = included_folder(line))
                found.push_back({fs::relative(path, src).string(), from, *to});
    }
    return found;
}

}  // namespace

TEST(Layers, NoFileIncludesAHigherLayerOrAFolderBesideItsOwn)
{
    const std::vector<TInclusion> all = inclusions(ONDREL_SOURCE_DIR);
    ASSERT_GT(all.size(), 100u);
    std::set<std::pair<std::string, std::string>> beside;
    for (const TInclusion& i : all) {
        ASSERT_TRUE(layer_of.count(i.from)) << "a folder without a layer: " << i.from;
        EXPECT_NE(i.to, "../") << i.file << " includes a path through ../";
        if (i.to == "../")
            continue;
        if (i.to == "Qt") {
            EXPECT_GE(layer_of.at(i.from), lowest_qt_layer) << i.file << " includes Qt";
            continue;
        }
        ASSERT_TRUE(layer_of.count(i.to)) << i.file << " includes a folder without a layer: " << i.to;
        EXPECT_LE(layer_of.at(i.to), layer_of.at(i.from)) << i.file << " includes " << i.to << "/";
        if (i.to != i.from && layer_of.at(i.to) == layer_of.at(i.from))
            beside.insert({i.from, i.to});
    }
    for (const auto& [a, b] : beside)
        EXPECT_FALSE(beside.count({b, a})) << a << "/ and " << b << "/ include each other";
}

// Each way of writing an include is seen for what it reaches, so that none
// slips past the rule above.
TEST(Layers, EveryFormOfAnIncludeIsSeen)
{
    const std::pair<const char*, std::optional<std::string>> cases[] = {
        {"#include \"engine/roots.h\"", "engine"},
        {"  #  include <engine/roots.h>", "engine"},
        {"#include \"../ui/nedit.h\"", "../"},
        {"#include <../../src/ui/nedit.h>", "../"},
        {"#include \"ui/../ui/nedit.h\"", "../"},
        {"#include <QWidget>", "Qt"},
        {"#include <boost/multiprecision/mpfr.hpp>", std::nullopt},
        {"#include <sys/stat.h>", std::nullopt},
        {"#include <vector>", std::nullopt},
    };
    for (const auto& [line, folder] : cases)
        EXPECT_EQ(included_folder(line), folder) << line;
}
