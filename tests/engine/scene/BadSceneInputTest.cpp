// Scene and prefab text written carelessly or to do harm: every case is a fault that names where it
// is, never a crash, a hang or a build that eats the memory.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/scene/SceneFile.h"
#include "harness/TestWorld.h"

namespace kd {
namespace {

// Feeds bad scene, prefab and plain JSON text to the readers and checks the wording of the faults
// that come back. Small helpers generate the text, and a component with an int, a float and a
// vector gives out-of-range values a typed field to land in. A table of cases runs through one
// parameterised test. Separate tests cover what a rejected value leaves behind, the bound on built
// objects, the JSON reader on its own and the validator run as a child process.
class BoundsProbe : public Component {
    KD_COMPONENT(BoundsProbe)
public:
    // No test writes 7 to this field, so reading 7 after a load shows that the value in the text
    // was not stored.
    int count = 7;
    float speed = 1.5f;
    Vec3 offset;
};
KD_REGISTER(BoundsProbe) {
    t.Field("count", &BoundsProbe::count);
    t.Field("speed", &BoundsProbe::speed);
    t.Field("offset", &BoundsProbe::offset);
}

// Each level opens one brace and one bracket, closed again in mirror order: Nested(1) is
// {"objects": [{"name": "N", "children": []}]}. The JSON depth is therefore 2 * levels + 2.
std::string Nested(int levels) {
    std::string text = R"({"objects": [)";
    for (int i = 0; i < levels; ++i) text += R"({"name": "N", "children": [)";
    for (int i = 0; i < levels; ++i) text += "]}";
    return text + "]}";
}

// The value is pasted in as raw JSON, so numbers and arrays go in as they are and a string would
// have to bring its own quotes. The object's name is why the expected faults start with "P: ".
std::string Probe(const std::string& field, const std::string& value) {
    return R"({"objects": [{"name": "P", "components": [{"type": "BoundsProbe", ")" + field + R"(": )" + value + "}]}]}";
}

struct Case {
    const char* name;
    std::string text;
    std::string fault;  // a part of the one fault expected
};

std::string FaultsOf(const BuiltScene& scene) {
    std::string all;
    for (const SceneFault& f : scene.faults) all += f.Format() + "\n";
    return all;
}

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Case.
// Without it a failing case would be printed as the raw bytes of the struct.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class BadSceneText : public ::testing::TestWithParam<Case> {};

TEST_P(BadSceneText, IsOneFaultNamingWhere) {
    const Case& c = GetParam();
    const BuiltScene scene = SceneBuilder(KINDAY_TEST_FIXTURES).BuildText(c.text, "bad.json");
    ASSERT_FALSE(scene.faults.empty()) << c.name;
    EXPECT_NE(FaultsOf(scene).find(c.fault), std::string::npos) << FaultsOf(scene);
}

// Nested(250) is 502 JSON levels deep, under the parser's 512, so it gets through to the separate
// bound of 200 nested objects; Nested(30000) stops at the parser. 2147483648 is one more than an
// int holds, and 1e39 is past a float's maximum of about 3.4e38. NotUtf8 needs an ordinary
// literal, since a raw one would keep \xff as four characters. The names become parts of test
// names, so they must be unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadSceneText,
    ::testing::Values(
        Case{"NumberOutOfRange", R"({"objects": [], "x": 1e400})", "bad.json: (file): line 1, column 22: number overflow"},
        Case{"NumberOutOfRangeOnLineThree", "{\"objects\": [],\n\n  \"x\": -1e999}", "line 3, column 8: number overflow"},
        Case{"NotUtf8", "{\"objects\": [], \"name\": \"\xff\"}", "bad.json: (file): line 1"},
        Case{"DeepBrackets", std::string(30000, '[') + std::string(30000, ']'), "nested deeper than 512 levels"},
        Case{"DeepChildren", Nested(30000), "nested deeper than 512 levels"},
        Case{"ChildrenPastTheObjectBound", Nested(250), "objects nest deeper than 200 levels"},
        Case{"IntFromHugeFloat", Probe("count", "1e20"), "P: BoundsProbe.count: expected a whole number from"},
        Case{"IntAboveRange", Probe("count", "2147483648"), "P: BoundsProbe.count: expected a whole number"},
        Case{"IntBelowRange", Probe("count", "-9223372036854775808"), "BoundsProbe.count: expected a whole number"},
        Case{"IntNotWhole", Probe("count", "2.5"), "BoundsProbe.count: expected a whole number"},
        Case{"FloatOutOfRange", Probe("speed", "1e300"), "P: BoundsProbe.speed: expected a number within a float's range"},
        Case{"VectorOutOfRange", Probe("offset", "[0, 1e39, 0]"), "P: BoundsProbe.offset: expected Vec3"},
        Case{"PrefabIncludesItself", R"({"objects": [{"prefab": "bad/self.json"}]})",
             "bad/self.json: Self: prefab: \"bad/self.json\" includes itself (bad/self.json -> bad/self.json)"},
        Case{"PrefabsIncludeEachOther", R"({"objects": [{"prefab": "bad/loop_a.json"}]})",
             "\"bad/loop_a.json\" includes itself (bad/loop_a.json -> bad/loop_b.json -> bad/loop_a.json)"}),
    [](const auto& info) { return std::string(info.param.name); });

// Load still succeeds when a field is rejected, which lets the test look at the built object.
TEST(BadSceneText, OutOfRangeValuesLeaveTheFieldAsItWas) {
    test::TestWorld world;
    ASSERT_TRUE(world.Load(Probe("count", "1e20")));
    EXPECT_EQ(world.Find("P")->GetComponent<BoundsProbe>()->count, 7);
    ASSERT_TRUE(world.Load(Probe("count", "4.0")));
    EXPECT_EQ(world.Find("P")->GetComponent<BoundsProbe>()->count, 4) << "a whole float is still a good int";
}

// A prefab included fifty times by one included fifty times by ...: millions of objects from a few
// lines. The build stops at its bound with one fault instead.
TEST(BadSceneText, AFileBuildsABoundedNumberOfObjects) {
    namespace fs = std::filesystem;
    // The process id keeps test runs going on at the same time out of each other's folders.
    const fs::path root = fs::temp_directory_path() / ("kinday-bounds-" + std::to_string(::getpid()));
    fs::create_directories(root / "prefabs");
    auto many = [](const std::string& child) {
        std::string children;
        for (int i = 0; i < 50; ++i) children += (i ? "," : "") + child;
        return children;
    };
    // The temporary stream closes at the end of the statement, so the file is complete on disk
    // before the builder reads it.
    std::ofstream(root / "prefabs/p0.json") << R"({"object": {"name": "L0", "children": [)" << many(R"({"name": "x"})") << "]}}";
    // Each level multiplies the leaves by 50: p0 has 50, p2 has 125,000, p3 has 6.25 million and
    // p4 would have 312.5 million. The bound of 250,000 is thus passed while p3 is being expanded.
    for (int level = 1; level <= 4; ++level)
        std::ofstream(root / ("prefabs/p" + std::to_string(level) + ".json"))
            << R"({"object": {"name": "L)" << level << R"(", "children": [)"
            << many(R"({"prefab": "prefabs/p)" + std::to_string(level - 1) + R"(.json"})") << "]}}";
    const BuiltScene scene = SceneBuilder(root.string()).BuildPrefab("prefabs/p4.json");
    const std::string faults = FaultsOf(scene);
    EXPECT_NE(faults.find("the file builds more than 250000 objects"), std::string::npos) << faults.substr(0, 500);
    EXPECT_EQ(scene.faults.size(), 1u) << "said once, not once per object left out";
    fs::remove_all(root);
}

TEST(BadSceneText, EveryJsonReaderReportsLineAndReason) {
    Json out;
    std::string error;
    EXPECT_FALSE(ParseJson("{\n\"a\": 1e400}", out, error));
    EXPECT_EQ(error, "line 2, column 6: number overflow parsing '1e400'");
    // /dev/zero never ends, so a reader that went on to the end of the file would not return; the
    // file type has to be checked first.
    EXPECT_FALSE(ParseJsonFile("/dev/zero", out, error));
    EXPECT_EQ(error, "cannot read /dev/zero (not a regular file)");
    EXPECT_TRUE(ParseJson("// a comment\n{\"a\": [1, 2]}", out, error)) << error;
}

// The validator is the tool an author runs first: it must report, not abort.
TEST(BadSceneText, ValidatorReportsInsteadOfAborting) {
    namespace fs = std::filesystem;
    const fs::path file = fs::temp_directory_path() / ("kinday-range-" + std::to_string(::getpid()) + ".json");
    std::ofstream(file) << R"({"objects":[],"x":1e400})";
    // popen captures standard output only, so 2>&1 is needed to see messages written to standard
    // error as well.
    const std::string command = std::string(KINDAY_VALIDATE) + " --content " + KINDAY_TEST_FIXTURES + " " + file.string() + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    char buffer[512];
    while (fgets(buffer, sizeof buffer, pipe)) output += buffer;
    // The output is read to its end before this, so the child is not cut off while writing. An
    // abort shows up as death by signal or as a shell exit code above 128, so exactly 1 means the
    // validator ended by itself.
    const int status = pclose(pipe);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << output;
    EXPECT_NE(output.find("number overflow parsing '1e400'"), std::string::npos) << output;
    fs::remove(file);
}

}  // namespace
}  // namespace kd
