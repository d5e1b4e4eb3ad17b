// What the engine makes of its pipelines' bus beyond the end of a file: a length that changes,
// a clock that goes away, and the text of an error.
#include <gst/check/gsttestclock.h>
#include <gst/gst.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "EngineFixtures.h"
#include "EngineTestTools.h"
#include "engine/MediaEngine.h"

namespace qv {
namespace {

using namespace qv::test;

const auto* const kQt = ::testing::AddGlobalTestEnvironment(new QtEnvironment);

class EngineBus : public ::testing::Test {
protected:
    void SetUp() override {
        engine = std::make_unique<TMediaEngine>(1, 0);
        engine->ForceNullAudio = true;
    }
    void TearDown() override { engine.reset(); }

    // Posts a message on the slot's bus as one of its elements would.
    void Post(GstMessage* message) {
        GstElement* pipeline = PipelineOf(*engine, 0);
        ASSERT_NE(pipeline, nullptr);
        gst_element_post_message(pipeline, message);
        gst_object_unref(pipeline);
    }

    std::unique_ptr<TMediaEngine> engine;
};

// A file that is still being written (a recording): the length follows when GStreamer says it
// changed.
TEST_F(EngineBus, ALengthThatChangesIsReadAgain) {
    const std::string whole = CbrMp3File10s();
    const std::string growing = FixtureDir() + "/growing-" + std::to_string(::getpid()) + ".mp3";
    std::ifstream in(whole, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::size_t half = bytes.size() / 2;
    std::ofstream(growing, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(half));
    ASSERT_TRUE(engine->OpenMedia(growing, 0, true));
    EXPECT_NEAR(engine->Duration(0), 5000, 300);

    std::ofstream(growing, std::ios::binary | std::ios::app)
        .write(bytes.data() + half, static_cast<std::streamsize>(bytes.size() - half));
    Post(gst_message_new_duration_changed(nullptr));
    EXPECT_TRUE(WaitUntil([&] { return std::abs(engine->Duration(0) - 10000) < 300; }, 5000))
        << engine->Duration(0);
    engine->CloseMedia(0);
    std::filesystem::remove(growing);
}

// The clock's provider went away and its clock stands still: the slot chooses another and plays on.
TEST_F(EngineBus, ALostClockIsReplaced) {
    ASSERT_TRUE(engine->OpenMedia(LongToneFile(), 0, true));
    GstElement* pipeline = PipelineOf(*engine, 0);
    ASSERT_NE(pipeline, nullptr);
    GstClock* stuck = gst_test_clock_new(); // its time moves only when told
    gst_pipeline_use_clock(GST_PIPELINE(pipeline), stuck);
    engine->PlayPause(0, true);
    engine->PlayPause(0, false); // the pipeline runs on the standing clock now
    RunEvents(300);
    const int stood = engine->Position(0);
    RunEvents(300);
    ASSERT_EQ(engine->Position(0), stood) << "the test clock should hold the position";

    gst_pipeline_auto_clock(GST_PIPELINE(pipeline));
    gst_element_post_message(pipeline, gst_message_new_clock_lost(GST_OBJECT(pipeline), stuck));
    EXPECT_TRUE(WaitUntil([&] { return engine->Position(0) > stood + 300; }, 5000));
    EXPECT_TRUE(engine->IsPlaying(0));
    gst_object_unref(pipeline);
    engine->CloseMedia(0);
    gst_object_unref(stuck);
}

TEST_F(EngineBus, TheErrorTextIsKeptForTheStatusLine) {
    // A file that cannot be opened.
    EXPECT_FALSE(engine->OpenMedia(GarbageFile(), 0, true));
    EXPECT_NE(engine->ErrorText(0), "");

    // A file that fails while it plays: the text is there when the owner hears of the close.
    ASSERT_TRUE(engine->OpenMedia(LongToneFile(), 0, true));
    EXPECT_EQ(engine->ErrorText(0), ""); // a new file starts without one
    std::string atClose;
    engine->OnStateChange = [&](int slot, bool, int state) {
        if (state == scClosed) atClose = engine->ErrorText(slot);
    };
    GError* error = g_error_new_literal(GST_STREAM_ERROR, GST_STREAM_ERROR_DECODE, "The stream broke off");
    Post(gst_message_new_error(GST_OBJECT(engine->FindAudioRenderer(0, 1)), error, "details for developers"));
    g_error_free(error);
    ASSERT_TRUE(WaitUntil([&] { return !engine->IsOpened(0); }, 3000));
    EXPECT_EQ(atClose, "The stream broke off");
    EXPECT_EQ(engine->ErrorText(0), "The stream broke off");
}

} // namespace
} // namespace qv
