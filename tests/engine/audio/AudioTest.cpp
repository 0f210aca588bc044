/*
 * Checks what the audio service records and logs as sources wake, play, loop, stop and get
 * disabled. The fixture tests use the null backend, advance time in frames of 1/60 s and read
 * Played(), a history to which each successful start adds one record and from which stopping
 * removes nothing. The device tests let the service choose its own backend while SDL_AUDIODRIVER
 * steers SDL, so the variable has to be set before the service is created. The log is shared by
 * the whole process, so tests that count lines take the next index before adding the service. The
 * last test reads clip headers straight from disk, with no engine.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneManager.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;

// Sets an environment variable for one scope and puts the old value back.
struct ScopedEnv {
    std::string name;
    // Empty means the variable was not set, which differs from set to an empty string: the
    // destructor then removes it.
    std::optional<std::string> old;
    ScopedEnv(const char* n, const char* value) : name(n) {
        // The old value is copied before setenv runs, because setenv may invalidate the pointer
        // getenv returned.
        if (const char* v = std::getenv(n)) old = v;
        setenv(n, value, 1);
    }
    ~ScopedEnv() {
        if (old) setenv(name.c_str(), old->c_str(), 1);
        else unsetenv(name.c_str());
    }
};

struct AudioTest : ::testing::Test {
    kd::Engine engine;
    // Borrowed from the engine's AddService; the tests do not delete it.
    kd::Audio* audio = nullptr;
    uint64_t logStart = 0;

    // The index is taken before the service is added, so whatever the backend logs while starting
    // falls inside the range LogCount searches.
    AudioTest() {
        engine.scenes().SetContentRoot(KINDAY_CONTENT_DIR);
        kd::Log::Get().Clear();
        logStart = kd::Log::Get().NextIndex();
        audio = engine.AddService<kd::Audio>(engine, kd::Audio::Backend::Null);
    }
    void Run(float seconds) {
        // Rounds to whole frames: 0.5 s gives 30 and 20 s gives 1200. Plain truncation could lose
        // a frame when the float quotient lands just under a whole number.
        for (int i = 0, n = static_cast<int>(std::lround(seconds / kDt)); i < n; ++i) engine.Frame(kDt);
    }
    // The object stays inactive until the clip and flag are set, so waking, and with it play on
    // awake, happens at the last SetActive with the final values. A source added to an active
    // object could wake before it has a clip.
    kd::AudioSource* Source(const char* name, const char* clip, bool playOnAwake) {
        kd::GameObject* o = engine.CreateObject(name);
        o->SetActive(false);
        auto* s = o->AddComponent<kd::AudioSource>();
        s->clip.path = clip;
        s->playOnAwake = playOnAwake;
        o->SetActive(true);
        return s;
    }
    int LogCount(const std::string& needle) const {
        int n = 0;
        // The comparison adds 0 or 1, so a line holding the needle twice still counts once.
        for (const auto& line : kd::Log::Get().Since(logStart)) n += line.text.find(needle) != std::string::npos;
        return n;
    }
};

TEST_F(AudioTest, PlayOneShotRecordsClipVolumeAndSource) {
    kd::AudioSource* ui = Source("Canvas", "audio/click.wav", false);
    ui->volume = 0.5f;
    // 30 silent frames show that nothing plays on awake, and move the clock to the 0.5 s expected
    // in the record below.
    Run(0.5f);
    EXPECT_TRUE(audio->Played().empty());

    // The call's scale multiplies the source's volume: 0.8 x 0.5 = 0.4. The next call gives no
    // scale, so its record keeps 0.5.
    ui->PlayOneShot({"audio/purchase.wav"}, 0.8f);
    ui->PlayOneShot({"audio/click.wav"});  // overlaps the chime
    ASSERT_EQ(audio->Played().size(), 2u);
    // Refers into the service's own list, so it is read before the operation below adds a third
    // record, which may move the others.
    const kd::PlayRecord& chime = audio->Played()[0];
    EXPECT_EQ(chime.clip, "audio/purchase.wav");
    EXPECT_FLOAT_EQ(chime.volume, 0.4f);
    EXPECT_TRUE(chime.oneShot);
    EXPECT_FALSE(chime.loop);
    EXPECT_EQ(chime.source, ui->gameObject()->GetHandle());
    EXPECT_EQ(chime.sourcePath, "Canvas");
    EXPECT_NEAR(chime.time, 0.5, 1e-4);
    EXPECT_FLOAT_EQ(audio->Played()[1].volume, 0.5f);
    EXPECT_FALSE(ui->isPlaying());  // one-shots are not the source's clip

    // Scene data: the registered operation takes the clip path.
    const kd::OpInfo* op = ui->Info()->FindOp("PlayOneShot");
    ASSERT_TRUE(op && op->arg == kd::ArgKind::String);
    op->call(ui, std::string("audio/error.wav"));
    ASSERT_EQ(audio->Played().size(), 3u);
    EXPECT_EQ(audio->Played()[2].clip, "audio/error.wav");
}

TEST_F(AudioTest, PlayStopLoopAndPlayOnAwake) {
    kd::AudioSource* music = Source("Music", "audio/music_loop.wav", true);
    music->loop = true;  // set after waking: the awake play was not looping
    ASSERT_EQ(audio->Played().size(), 1u);
    EXPECT_FALSE(audio->Played()[0].oneShot);
    // Playing again while the awake play still sounds starts afresh and adds a record; this one
    // picks up the loop flag.
    music->Play();
    ASSERT_EQ(audio->Played().size(), 2u);
    EXPECT_TRUE(audio->Played()[1].loop);
    Run(20.0f);  // longer than the clip: it loops
    EXPECT_TRUE(music->isPlaying());
    music->Stop();
    EXPECT_FALSE(music->isPlaying());

    // A non-looping clip stops sounding after its length (the null backend keeps time too).
    kd::AudioSource* click = Source("Button", "audio/purchase.wav", false);
    click->Play();
    EXPECT_TRUE(click->isPlaying());
    // 60 frames outlast this clip, which ReadsHeaders measures at 0.9 s.
    Run(1.0f);
    EXPECT_FALSE(click->isPlaying());

    // Disabling stops; enabling again plays on awake once more.
    music->Play();
    music->SetEnabled(false);
    EXPECT_FALSE(music->isPlaying());
    // The Play just above has already added its record, making four, so the count is taken here to
    // isolate the one that enabling adds.
    const size_t before = audio->Played().size();
    music->SetEnabled(true);
    EXPECT_EQ(audio->Played().size(), before + 1);
    EXPECT_TRUE(music->isPlaying());
}

TEST_F(AudioTest, VolumeIsClampedAndMissingClipsLogOnce) {
    kd::AudioSource* s = Source("Speaker", "audio/none.wav", false);
    const kd::FieldInfo* volume = s->Info()->FindField("volume");
    ASSERT_NE(volume, nullptr);
    *static_cast<float*>(volume->address(s)) = 1.7f;
    // The write through the field's address is a bare store; afterSet is the step that brings 1.7
    // down to 1.
    volume->afterSet(s);
    EXPECT_FLOAT_EQ(s->volume, 1.0f);

    // Four failed starts of the same path, three here and a one-shot below, leave no record and
    // share a single log line.
    for (int i = 0; i < 3; ++i) s->Play();
    s->PlayOneShot({"audio/none.wav"}, 2.0f);
    EXPECT_TRUE(audio->Played().empty());
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(LogCount("audio clip audio/none.wav"), 1);

    // Assigned directly, without afterSet, so this exercises the limit applied at play time: -3
    // with a scale of 2 is recorded as 0, not -6.
    s->volume = -3;
    s->PlayOneShot({"audio/click.wav"}, 2.0f);
    ASSERT_EQ(audio->Played().size(), 1u);
    EXPECT_FLOAT_EQ(audio->Played()[0].volume, 0.0f);
}

TEST_F(AudioTest, SceneDataPlaysOnAwake) {
    ASSERT_TRUE(engine.scenes().LoadTextNow(R"({"objects": [
        {"name": "Music", "components": [
            {"type": "AudioSource", "clip": "audio/music_loop.wav", "volume": 0.6, "loop": true, "playOnAwake": true}]}]})",
                                            "Menu"));
    EXPECT_TRUE(engine.scenes().LastFaults().empty());
    // One frame runs before counting, so the record is there whether the source wakes during the
    // load or in the first frame, and a second start would show up too.
    engine.Frame(kDt);
    ASSERT_EQ(audio->Played().size(), 1u);
    EXPECT_EQ(audio->Played()[0].clip, "audio/music_loop.wav");
    EXPECT_FLOAT_EQ(audio->Played()[0].volume, 0.6f);
    EXPECT_TRUE(audio->Played()[0].loop);
    EXPECT_EQ(audio->Played()[0].sourcePath, "Music");
}

TEST(AudioDeviceTest, NoDeviceRunsSilentlyWithOneLogLine) {
    // SDL has no driver of this name, so opening the device fails and Auto falls back to the null
    // backend.
    ScopedEnv driver("SDL_AUDIODRIVER", "kinday-no-such-driver");
    kd::Log::Get().Clear();
    const uint64_t start = kd::Log::Get().NextIndex();
    kd::Engine engine;
    engine.scenes().SetContentRoot(KINDAY_CONTENT_DIR);
    auto* audio = engine.AddService<kd::Audio>(engine, kd::Audio::Backend::Auto);
    EXPECT_TRUE(audio->Silent());
    EXPECT_STREQ(audio->BackendName(), "null");
    const auto lines = kd::Log::Get().Since(start);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].text.find("running silently"), std::string::npos);

    kd::GameObject* o = engine.CreateObject("Speaker");
    // Silent mode still records plays, so game code and tests see the same history with or without
    // a device.
    o->AddComponent<kd::AudioSource>()->PlayOneShot({"audio/click.wav"});
    engine.Frame(kDt);
    EXPECT_EQ(audio->Played().size(), 1u);
}

// Whatever this machine has, probing the real device says at most one line and lets no driver
// library chatter reach stderr.
TEST(AudioDeviceTest, RealDeviceProbeIsQuiet) {
    // Filled only if the variable was set. Its destructor then puts the value back after the
    // unsetenv below; otherwise the variable simply stays unset.
    std::optional<ScopedEnv> restore;
    if (const char* v = std::getenv("SDL_AUDIODRIVER")) restore.emplace("SDL_AUDIODRIVER", v);
    unsetenv("SDL_AUDIODRIVER");
    kd::Log::Get().Clear();
    const uint64_t start = kd::Log::Get().NextIndex();
    ::testing::internal::CaptureStderr();
    {
        // The engine lives inside the capture, so output from both opening and closing the device
        // is caught.
        kd::Engine engine;
        auto* audio = engine.AddService<kd::Audio>(engine, kd::Audio::Backend::Auto);
        EXPECT_EQ(kd::Log::Get().Since(start).size(), audio->Silent() ? 1u : 0u);
    }
    const std::string err = ::testing::internal::GetCapturedStderr();
    for (const std::string& line : {std::string("ALSA lib"), std::string("snd_")}) EXPECT_EQ(err.find(line), std::string::npos) << err;
}

TEST(AudioDeviceTest, DummyDeviceMixesThroughSdl) {
    // SDL's dummy driver accepts sound and discards it, so the real SDL path runs on machines
    // without audio hardware.
    ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    kd::Engine engine;
    engine.scenes().SetContentRoot(KINDAY_CONTENT_DIR);
    auto* audio = engine.AddService<kd::Audio>(engine, kd::Audio::Backend::Auto);
    ASSERT_FALSE(audio->Silent());
    EXPECT_STREQ(audio->BackendName(), "sdl");
    kd::GameObject* o = engine.CreateObject("Music");
    auto* s = o->AddComponent<kd::AudioSource>();
    s->clip.path = "audio/music_loop.wav";
    s->loop = true;
    s->Play();
    EXPECT_TRUE(s->isPlaying());
    // Changed while the clip sounds, with a frame for the service to act on it. The final count of
    // one shows that this does not start the clip again.
    s->volume = 0.3f;
    engine.Frame(kDt);
    s->Stop();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(audio->Played().size(), 1u);
}

TEST(AudioClipTest, ReadsHeaders) {
    const std::string dir = KINDAY_CONTENT_DIR "/audio/";
    struct Case {
        const char* file;
        float seconds;
    };
    for (const Case& c : {Case{"click.wav", 0.05f}, Case{"purchase.wav", 0.9f}, Case{"error.wav", 0.42f}}) {
        SCOPED_TRACE(c.file);
        kd::AudioClip::Info info;
        std::string error;
        ASSERT_TRUE(kd::AudioClip::ReadInfo(dir + c.file, info, error)) << error;
        // One millisecond is about 22 samples at 22050 Hz.
        EXPECT_NEAR(info.seconds, c.seconds, 0.001f);
        EXPECT_EQ(info.channels, 1);
        EXPECT_EQ(info.rate, 22050);
    }

    const auto tmp = std::filesystem::temp_directory_path() / "kinday-audio-header.ogg";
    // The temporary stream truncates the file and closes it at the end of the statement, so
    // ReadInfo sees exactly these bytes.
    auto write = [&](const std::string& bytes) { std::ofstream(tmp, std::ios::binary) << bytes; };
    // A minimal Ogg stream: an identification header (2 channels, 48 kHz) and a last page whose
    // granule position says 96000 samples.
    std::string ogg = std::string("OggS\0\2", 6) + std::string(8, '\0') + std::string(13, 'x');
    // Pieces containing zero bytes are built with explicit lengths; a bare literal would end at
    // its first zero.
    ogg += std::string("\1vorbis", 7) + std::string(4, '\0') + "\2" + std::string("\x80\xbb\0\0", 4) + std::string(8, '\0');
    ogg += std::string("OggS\0\4", 6) + std::string("\x00\x77\x01\0\0\0\0\0", 8) + std::string(13, 'y');
    write(ogg);
    kd::AudioClip::Info info;
    std::string error;
    ASSERT_TRUE(kd::AudioClip::ReadInfo(tmp.string(), info, error)) << error;
    EXPECT_EQ(info.channels, 2);
    EXPECT_EQ(info.rate, 48000);
    // 96000 samples / 48000 per second = 2 s.
    EXPECT_FLOAT_EQ(info.seconds, 2.0f);

    // A WAVE file with no usable chunks, plain text and an empty file must each return false with
    // a message.
    for (const std::string& bad : {std::string("RIFF\0\0\0\0WAVEjunk", 16), std::string("hello, not audio at all...."), std::string()}) {
        write(bad);
        EXPECT_FALSE(kd::AudioClip::ReadInfo(tmp.string(), info, error));
        EXPECT_FALSE(error.empty());
    }
    std::filesystem::remove(tmp);
}

}  // namespace
