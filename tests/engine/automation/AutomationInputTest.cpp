// Requests a careless or hostile client can send: each is answered with an error that says what is
// wrong, and none crashes the game, holds it for ever or keeps its memory.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>
#include <thread>

#include "engine/automation/Automation.h"
#include "engine/platform/Device.h"
#include "harness/TestWorld.h"

namespace kd {
namespace {

using Json = nlohmann::json;

class Thrower : public Component {
    KD_COMPONENT(Thrower)
public:
    void Boom() { throw std::runtime_error("the fuse was lit"); }
    void Leave() { Engine::Current().Quit(); }  // what the menu's Exit, then Yes, does
    void Add(int n) { total += n; }
    int total = 0;
};
// These names are what a call request gives as its method. The argument type comes from the member
// function, which is how a bad argument to Add gets an error that mentions int.
KD_REGISTER(Thrower) {
    t.Op("Boom", &Thrower::Boom);
    t.Op("Leave", &Thrower::Leave);
    t.Op("Add", &Thrower::Add);
}

class AutomationInput : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(world.Load(R"({"objects": [{"name": "T", "components": [{"type": "Thrower"}]}]})"));
        // Gives pointer requests such as drag somewhere to send their events, as there is no
        // window here.
        driver.pointerEvent = [](PointerPhase, Vec2) {};
    }
    // parse throws on malformed text, so accept is asked first: a bad reply is recorded as a
    // failure and comes back as null JSON.
    Json Ask(const std::string& line) {
        const std::string reply = driver.HandleLine(line);
        EXPECT_TRUE(Json::accept(reply)) << "a reply is valid JSON (and UTF-8): " << reply;
        return Json::accept(reply) ? Json::parse(reply) : Json();
    }
    test::TestWorld world;
    // Declared after world because it is built from the world's engine; it is also destroyed
    // first.
    Automation driver{world.engine};
};

struct BadRequest {
    const char* name;
    std::string line;
    // A part of the expected message, not the whole of it.
    std::string error;
};

// Lets gtest show the case's name on failure instead of dumping the struct's raw bytes.
void PrintTo(const BadRequest& c, std::ostream* os) { *os << c.name; }

class AutomationBadRequest : public AutomationInput, public ::testing::WithParamInterface<BadRequest> {};

TEST_P(AutomationBadRequest, IsAnsweredWithAnError) {
    const BadRequest& c = GetParam();
    const long before = world.engine.clock().frameCount;
    const Json r = Ask(c.line);
    EXPECT_EQ(r["ok"], false) << r.dump();
    // A reply without an error field yields an empty string here, so the case fails with the reply
    // printed.
    EXPECT_NE(r.value("error", "").find(c.error), std::string::npos) << r.dump();
    EXPECT_EQ(world.engine.clock().frameCount, before) << "nothing ran";
}

// Values are picked for how they could slip through. 4294967297 is 2^32 + 1 and would wrap to 1 in
// 32 bits, and 4294967299 to 3, so the range has to be checked before narrowing. 1e400 overflows a
// double, so the parser itself refuses it, while 1e300 fits a double but not a float. The byte
// 0xff cannot occur in UTF-8. Reading /dev/zero would never reach an end. The names become test
// names, so they must be unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(
    Cases, AutomationBadRequest,
    ::testing::Values(
        BadRequest{"NumberOutOfRange", R"({"cmd": "step", "frames": 1e400})", "malformed request: line 1, column 27: number overflow"},
        BadRequest{"RawByteNotUtf8", "{\"cmd\": \"find\", \"path\": \"\xff\"}", "malformed request"},
        BadRequest{"StepHugeFloat", R"({"cmd": "step", "frames": 1e20})", "\"frames\" takes a whole number from 0 to 36000"},
        BadRequest{"StepAboveInt", R"({"cmd": "step", "frames": 4294967297})", "\"frames\" takes a whole number"},
        BadRequest{"StepTooMany", R"({"cmd": "step", "frames": 1000000000})", "\"frames\" takes a whole number from 0 to 36000"},
        BadRequest{"StepNegative", R"({"cmd": "step", "frames": -1})", "\"frames\" takes a whole number"},
        BadRequest{"RunForever", R"({"cmd": "run", "seconds": 1e9})", "\"seconds\" takes a number from 0 to"},
        BadRequest{"WaitForever", R"({"cmd": "wait", "path": "Nowhere", "timeout": 1e12})", "\"timeout\" takes a number"},
        BadRequest{"DragForever", R"({"cmd": "drag", "from": [0, 0], "to": [9, 9], "frames": 1000000000})", "\"frames\" takes a whole number from 1 to 36000"},
        BadRequest{"DragFarAway", R"({"cmd": "drag", "from": [0, 1e300], "to": [9, 9]})", "\"from\" takes [x, y]"},
        BadRequest{"SetPrefIntTooBig", R"({"cmd": "setpref", "key": "Level", "int": 1e20})", "\"int\" takes a whole number from -2147483648 to 2147483647"},
        BadRequest{"SetPrefIntWraps", R"({"cmd": "setpref", "key": "Level", "int": 4294967299})", "\"int\" takes a whole number"},
        BadRequest{"SetPrefFloatTooBig", R"({"cmd": "setpref", "key": "Music", "float": 1e300})", "\"float\" takes a number"},
        BadRequest{"AxisNotANumber", R"({"cmd": "axis", "name": "Horizontal", "value": "left"})", "\"value\" takes a number"},
        BadRequest{"CallIntOutOfRange", R"({"cmd": "call", "path": "T", "component": "Thrower", "method": "Add", "args": [1e20]})", "the operation takes int (a whole number from -2147483648"},
        BadRequest{"CallThatThrows", R"({"cmd": "call", "path": "T", "component": "Thrower", "method": "Boom"})", "Thrower.Boom failed: the fuse was lit"},
        BadRequest{"LoadFileDevZero", R"({"cmd": "loadfile", "file": "/dev/zero"})", "\"/dev/zero\" is not a regular file"},
        BadRequest{"LoadFileFolder", R"({"cmd": "loadfile", "file": "/tmp"})", "is not a regular file"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AutomationInput, TextThatIsNotUtf8NeverBreaksAReply) {
    // The JSON library's dump throws on invalid UTF-8 by default, so stored text like this key
    // must be cleaned before it goes into a reply.
    world.prefs().SetInt("bad\xff\xfekey", 1);
    EXPECT_EQ(Ask(R"({"cmd": "prefs"})")["prefs"].size(), 1u);
    // The first two bytes of a three-byte character.
    Log::Get().Info("half a character: \xe2\x82");
    const Json log = Ask(R"({"cmd": "log", "since": 0})");
    ASSERT_FALSE(log["lines"].empty());
    EXPECT_NE(log["lines"].back()["text"].get<std::string>().find("half a character"), std::string::npos);

    // The refused-address line is cut short; the cut must fall between characters.
    std::string address = "ftp://";
    // The prefix is 6 bytes, so characters start at even offsets in the address, and a cut after
    // an odd number of its bytes would leave half of one.
    for (int i = 0; i < 100; ++i) address += "\xc3\xa9";  // é, two bytes each
    Log::Get().Clear();
    EXPECT_FALSE(Device::OpenURL(address));
    const std::string line = Log::Get().Since(0).back().text;
    EXPECT_TRUE(Json::accept(Json(line).dump())) << "the cut split a character: " << line;
}

// The call that asks to quit still succeeds; it is the following step that must run none of its
// 600 frames.
TEST_F(AutomationInput, TheGamesOwnQuitStopsARun) {
    const Json r = Ask(R"({"cmd": "call", "path": "T", "component": "Thrower", "method": "Leave"})");
    EXPECT_EQ(r["ok"], true);
    EXPECT_TRUE(driver.QuitRequested());
    const long before = world.engine.clock().frameCount;
    Ask(R"({"cmd": "step", "frames": 600})");
    EXPECT_EQ(world.engine.clock().frameCount, before) << "no frame after the game asked to quit";
}

// The real binary, its stdin left open: Exit then Yes on the menu must end the process, as in the window.
TEST(AutomationBinaryQuit, ExitThenYesEndsTheDrivenGame) {
    namespace fs = std::filesystem;
    // The process id keeps test runs going on at the same time out of each other's data.
    const fs::path dir = fs::temp_directory_path() / ("kinday-quit-" + std::to_string(::getpid()));
    int toGame[2], fromGame[2];
    ASSERT_EQ(pipe(toGame), 0);
    ASSERT_EQ(pipe(fromGame), 0);
    const pid_t pid = fork();
    ASSERT_NE(pid, -1);
    // The child reads requests from the first pipe as its stdin and writes replies to the second
    // as its stdout, then becomes the game.
    if (pid == 0) {
        dup2(toGame[0], 0);
        dup2(fromGame[1], 1);
        close(toGame[1]);
        close(fromGame[0]);
        execl(KINDAY_BINARY, KINDAY_BINARY, "--headless", "--automation", "--log-level", "off", "--data-dir",
              dir.c_str(), "--scene", "MainMenu", static_cast<char*>(nullptr));
        // Reached only if execl fails. _exit skips the parent's copied exit handlers and buffers,
        // and 127 makes the exit status check below fail.
        _exit(127);
    }
    // The parent drops the child's ends. If it kept the write end of fromGame, the read loop
    // further down would wait for an end of file that cannot come.
    close(toGame[0]);
    close(fromGame[1]);
    const std::string script = R"({"cmd": "step", "frames": 30})" "\n"
                               R"({"cmd": "click", "path": "MainCanvas/Buttons/Exit"})" "\n"
                               R"({"cmd": "step", "frames": 5})" "\n"
                               R"({"cmd": "click", "path": "ExitCanvas/Panel/Yes"})" "\n"
                               R"({"cmd": "step", "frames": 36000})" "\n";
    ASSERT_EQ(write(toGame[1], script.data(), script.size()), static_cast<ssize_t>(script.size()));
    // The write end stays open: only the game's own quit can end the process now.
    int status = 0;
    bool exited = false;
    // Waits up to 300 x 50 ms = 15 s. With WNOHANG, waitpid returns 0 while the game runs and its
    // pid once it has ended, and status is filled only then.
    for (int i = 0; i < 300 && !exited; ++i) {
        exited = waitpid(pid, &status, WNOHANG) == pid;
        if (!exited) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    if (!exited) {
        // Killing and then reaping leaves no process behind and closes its stdout, so the read
        // loop ends in this case too.
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
    }
    close(toGame[1]);
    std::string replies;
    char buffer[4096];
    for (ssize_t n; (n = read(fromGame[0], buffer, sizeof buffer)) > 0;) replies.append(buffer, static_cast<size_t>(n));
    close(fromGame[0]);
    fs::remove_all(dir);
    ASSERT_TRUE(exited) << "still stepping after Exit, Yes; replies:\n" << replies;
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << replies;
    // The long step after Yes stops at the first frame: the one that carries out the quit.
    ASSERT_EQ(std::count(replies.begin(), replies.end(), '\n'), 5) << replies;
    // The text ends in a newline, so the search starts one character before it and finds the
    // newline that precedes the last reply.
    const Json last = Json::parse(replies.substr(replies.rfind('\n', replies.size() - 2) + 1));
    // The short steps account for 30 + 5 = 35 frames, which leaves two for the clicks and the long
    // step together, nowhere near 36000.
    EXPECT_LE(last["frame"].get<int>(), 37) << replies;
}

// Over stdin: a line past the bound is answered with an error, then the next line is served.
TEST(AutomationBinaryQuit, AnEndlessLineOnStdinIsRefused) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("kinday-longline-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    // 3 << 20 is 3145728 bytes, three times the bound. The rest of the long line has to be skipped
    // up to its newline, not answered again as more lines, which is why exactly two replies are
    // expected.
    std::ofstream(dir / "session.jsonl") << std::string(3 << 20, '{') << "\n" << R"({"cmd": "hello"})" "\n";
    // popen runs this through a shell, which handles the input redirection.
    const std::string command = std::string(KINDAY_BINARY) + " --headless --automation --log-level off --scene Plain --content " +
                                KINDAY_TEST_FIXTURES + " --data-dir " + dir.string() + " < " + (dir / "session.jsonl").string();
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::vector<Json> replies;
    // A reply must fit in 4095 characters; fgets would split a longer one and parse would throw on
    // the piece.
    char line[4096];
    while (fgets(line, sizeof line, pipe)) replies.push_back(Json::parse(line));
    // No quit is sent: the end of the input alone must end the game, with status 0.
    EXPECT_EQ(pclose(pipe), 0);
    fs::remove_all(dir);
    ASSERT_EQ(replies.size(), 2u);
    EXPECT_NE(replies[0]["error"].get<std::string>().find("request line longer than 1048576 bytes"), std::string::npos);
    EXPECT_EQ(replies[1]["ok"], true);
}

// Over the socket: an endless line is refused and its memory let go; an idle client gives way to
// a waiting one.
TEST(AutomationSocket, LongLinesAndIdleClientsAreBounded) {
    test::TestWorld world;
    Automation driver(world.engine);
    // Shorter than the 300 ms sleep below, so the first client counts as idle by then.
    driver.idleSeconds = 0.2;
    int port = 0;
    // Stops at the first port that can be opened; reaching 47200 means none of the twenty could.
    for (port = 47180; port < 47200 && !driver.Listen(port); ++port) {}
    ASSERT_LT(port, 47200) << "no free port";
    // connect returns once the kernel has queued the connection, so it works although the driver,
    // on this same thread, has not yet accepted it.
    auto connectTo = [port] {
        const int fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_port = htons(static_cast<uint16_t>(port));
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        EXPECT_EQ(connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
        return fd;
    };
    // Test and driver share one thread, so each round lets the driver work before waiting up to 5
    // ms for bytes, about 2 s in total. Reading byte by byte stops at the newline and leaves later
    // replies in the socket. On a timeout it returns whatever has arrived, perhaps nothing.
    auto readLine = [&driver](int fd) {
        std::string got;
        char c;
        for (int i = 0; i < 400 && got.find('\n') == std::string::npos; ++i) {
            driver.PollSocket();
            pollfd p{fd, POLLIN, 0};
            if (poll(&p, 1, 5) == 1)
                while (recv(fd, &c, 1, MSG_DONTWAIT) == 1 && (got += c, c != '\n')) {}
        }
        return got;
    };
    const int first = connectTo();
    const std::string chunk(64 << 10, 'x');
    size_t sent = 0;
    while (sent < Automation::kMaxLineBytes + chunk.size()) {
        // Must not block: once the socket buffers fill, only PollSocket on this thread can drain
        // them. A send that takes nothing is tried again after the poll.
        const ssize_t n = send(first, chunk.data(), chunk.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n > 0) sent += static_cast<size_t>(n);
        driver.PollSocket();
    }
    // The refusal has to come before any newline was sent, so the driver cannot be waiting for the
    // line to end.
    EXPECT_NE(readLine(first).find("request line longer than"), std::string::npos);
    // The leading newline ends the overlong line; the hello after it is a request of its own.
    send(first, "\n{\"cmd\": \"hello\"}\n", 18, MSG_NOSIGNAL);
    EXPECT_NE(readLine(first).find("\"ok\":true"), std::string::npos) << "the client carries on after its long line";

    const int second = connectTo();
    // Nothing is polled during the sleep. The first poll in the next readLine then finds one
    // client idle past the limit and another waiting.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_NE(readLine(first).find("idle while another client was waiting"), std::string::npos);
    send(second, "{\"cmd\": \"hello\"}\n", 17, MSG_NOSIGNAL);
    EXPECT_NE(readLine(second).find("\"ok\":true"), std::string::npos) << "the waiting client is served";
    close(first);
    close(second);
}

}  // namespace
}  // namespace kd

namespace kd {
namespace {

// The protocol's table in docs/automation.md and the driver's table of commands name the same commands.
TEST(AutomationCommands, TheDocumentedTableIsTheDriversTable) {
    std::ifstream doc(std::string(KINDAY_TEST_FIXTURES) + "/../../docs/automation.md");
    ASSERT_TRUE(doc) << "docs/automation.md";
    std::vector<std::string> documented;
    // A command's row starts with a bar, a space and a backtick, so the name runs from offset 3 to
    // the next backtick. Any other table row in the document that starts this way is counted as
    // well.
    for (std::string line; std::getline(doc, line);)
        if (line.rfind("| `", 0) == 0) documented.push_back(line.substr(3, line.find('`', 3) - 3));
    std::vector<std::string> served = Automation::Commands();
    // Sorting makes the order irrelevant, but a name listed twice on one side still breaks the
    // match.
    std::sort(documented.begin(), documented.end());
    std::sort(served.begin(), served.end());
    EXPECT_EQ(documented, served);
}

}  // namespace
}  // namespace kd
