// The units of the component layer include each other in one direction only. A unit is a
// header with its source file; an include of "vcl/X.h" from either is an edge to unit X.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

using Graph = std::map<std::string, std::set<std::string>>;

// A unit is named by its path below the layer's folder, without its extension: "Grids",
// "qt/GridView".
Graph ReadUnits(const std::filesystem::path& folder)
{
    static const std::regex include(R"re(^\s*#\s*include\s*"vcl/([A-Za-z0-9_/]+)\.h")re");
    Graph graph;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        const std::string extension = entry.path().extension().string();
        if (extension != ".h" && extension != ".cpp")
            continue;
        const std::string unit = std::filesystem::relative(entry.path(), folder).replace_extension().generic_string();
        graph[unit];
        std::ifstream file(entry.path());
        std::smatch match;
        for (std::string line; std::getline(file, line);)
            if (std::regex_search(line, match, include) && match[1] != unit)
                graph[unit].insert(match[1]);
    }
    return graph;
}

// A cycle as the units along it, first and last the same; empty when there is none.
std::vector<std::string> FindCycle(const Graph& graph)
{
    enum class Mark { Unvisited, OnPath, Done };
    std::map<std::string, Mark> marks;
    std::vector<std::string> path;
    std::vector<std::string> cycle;
    std::function<bool(const std::string&)> visit = [&](const std::string& unit) {
        marks[unit] = Mark::OnPath;
        path.push_back(unit);
        const auto edges = graph.find(unit);
        if (edges != graph.end()) {
            for (const std::string& next : edges->second) {
                if (marks[next] == Mark::OnPath) {
                    cycle.assign(std::find(path.begin(), path.end(), next), path.end());
                    cycle.push_back(next);
                    return true;
                }
                if (marks[next] == Mark::Unvisited && visit(next))
                    return true;
            }
        }
        path.pop_back();
        marks[unit] = Mark::Done;
        return false;
    };
    for (const auto& [unit, edges] : graph)
        if (marks[unit] == Mark::Unvisited && visit(unit))
            return cycle;
    return {};
}

std::string Joined(const std::vector<std::string>& units)
{
    std::string text;
    for (const std::string& unit : units)
        text += (text.empty() ? "" : " -> ") + unit;
    return text;
}

TEST(VclUnits, IncludesFormNoCycle)
{
    const Graph graph = ReadUnits(VCL_SOURCE_DIR);
    ASSERT_GT(graph.size(), 10u) << "the layer's files were not found in " << VCL_SOURCE_DIR;
    ASSERT_TRUE(graph.at("Forms").contains("Controls")) << "the includes were not read";
    EXPECT_EQ(Joined(FindCycle(graph)), "");
}

// The units that define component classes, read from their headers.
std::set<std::string> ComponentUnits(const std::filesystem::path& folder)
{
    std::set<std::string> units;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        if (entry.path().extension() != ".h")
            continue;
        std::ifstream file(entry.path());
        for (std::string line; std::getline(file, line);)
            if (line.find(": public TComponentClassOf<") != std::string::npos)
                units.insert(entry.path().stem().string());
    }
    return units;
}

// Every unit that unit includes, directly or through others.
std::set<std::string> Reached(const Graph& graph, const std::string& unit)
{
    std::set<std::string> reached;
    std::vector<std::string> open{unit};
    while (!open.empty()) {
        const std::string next = open.back();
        open.pop_back();
        const auto edges = graph.find(next);
        if (edges == graph.end())
            continue;
        for (const std::string& included : edges->second)
            if (reached.insert(included).second)
                open.push_back(included);
    }
    return reached;
}

TEST(VclUnits, ComponentUnitsBelowTheFormsKnowNothingOfThem)
{
    const Graph graph = ReadUnits(VCL_SOURCE_DIR);
    const std::set<std::string> components = ComponentUnits(VCL_SOURCE_DIR);
    ASSERT_TRUE(components.contains("Grids") && components.contains("StdCtrls")) << "the classes were not read";
    for (const std::string& unit : components)
        if (unit != "Forms") {
            EXPECT_FALSE(Reached(graph, unit).contains("Forms")) << unit << " reaches Forms";
        }
}

// The folder a unit lies in: "" for the layer's own, "qt" or "accessibility".
std::string FolderOf(const std::string& unit)
{
    const auto slash = unit.find('/');
    return slash == std::string::npos ? std::string() : unit.substr(0, slash);
}

// The floors, from the ground up: the layer's foundation (its units that reach neither folder
// below), the accessible objects, the Qt widgets, and on top the components that a form is
// written against. A unit includes only units of its own floor or below.
TEST(VclUnits, FoldersStandAsFloorsWithNoArrowRunningBackUp)
{
    const Graph graph = ReadUnits(VCL_SOURCE_DIR);
    ASSERT_TRUE(graph.contains("qt/GridView") && graph.contains("accessibility/GridAccessible"))
        << "the folders were not read";
    const auto floor = [&](const std::string& unit) {
        if (FolderOf(unit) == "accessibility")
            return 2;
        if (FolderOf(unit) == "qt")
            return 3;
        for (const std::string& reached : Reached(graph, unit))
            if (!FolderOf(reached).empty())
                return 4;
        return 1;
    };
    ASSERT_EQ(floor("System"), 1);
    ASSERT_EQ(floor("Grids"), 4);
    for (const auto& [unit, includes] : graph)
        for (const std::string& included : includes)
            EXPECT_LE(floor(included), floor(unit)) << unit << " includes " << included;
}

// The headers that a file includes from the layer, and those that they include in turn.
std::set<std::filesystem::path> LayerHeadersReachedFrom(const std::filesystem::path& folder)
{
    // Every floor: a header of vcl/qt/ or vcl/accessibility/ that ui/ reaches counts too.
    static const std::regex include(R"re(^\s*#\s*include\s*"(vcl/[A-Za-z0-9_/]+\.h)")re");
    std::set<std::filesystem::path> reached;
    std::vector<std::filesystem::path> open;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        open.push_back(entry.path());
    while (!open.empty()) {
        const std::filesystem::path next = open.back();
        open.pop_back();
        std::ifstream file(next);
        std::smatch match;
        for (std::string line; std::getline(file, line);)
            if (std::regex_search(line, match, include)) {
                const std::filesystem::path header = std::filesystem::path(PROJECT_SOURCE_DIR) / match[1].str();
                if (reached.insert(header).second)
                    open.push_back(header);
            }
    }
    return reached;
}

// The game's window is written against the layer alone: no header it reaches includes Qt or
// names a Qt class.
TEST(VclUnits, HeadersThatTheWindowIncludesNameNoQt)
{
    const std::set<std::filesystem::path> headers = LayerHeadersReachedFrom(std::filesystem::path(PROJECT_SOURCE_DIR) / "ui");
    ASSERT_TRUE(headers.contains(std::filesystem::path(PROJECT_SOURCE_DIR) / "vcl/Grids.h")) << "the includes were not read";
    static const std::regex qtName(R"re(\bQ[A-Z][A-Za-z]+\b|#\s*include\s*<Q)re");
    for (const std::filesystem::path& header : headers) {
        std::ifstream file(header);
        std::smatch match;
        int number = 0;
        for (std::string line; std::getline(file, line);) {
            ++number;
            const std::string code = line.substr(0, line.find("//"));
            if (std::regex_search(code, match, qtName))
                ADD_FAILURE() << header.filename().string() << ":" << number << " names " << match[0];
        }
    }
}

struct CycleCase {
    const char* Name;
    Graph Units;
    std::string Cycle;
};

class CycleFinder : public testing::TestWithParam<CycleCase> {};

TEST_P(CycleFinder, FindsTheCycleThatIsThere)
{
    EXPECT_EQ(Joined(FindCycle(GetParam().Units)), GetParam().Cycle);
}

INSTANTIATE_TEST_SUITE_P(
    VclUnits, CycleFinder,
    testing::Values(CycleCase{"Chain", {{"A", {"B"}}, {"B", {"C"}}, {"C", {}}}, ""},
                    CycleCase{"Diamond", {{"A", {"B", "C"}}, {"B", {"D"}}, {"C", {"D"}}, {"D", {}}}, ""},
                    CycleCase{"TwoUnits", {{"A", {"B"}}, {"B", {"A"}}}, "A -> B -> A"},
                    CycleCase{"ThroughADetour", {{"A", {"B"}}, {"B", {"C", "D"}}, {"C", {}}, {"D", {"B"}}},
                              "B -> D -> B"}),
    [](const testing::TestParamInfo<CycleCase>& row) { return std::string(row.param.Name); });

} // namespace
