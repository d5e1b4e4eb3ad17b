// Audio devices that come and go while the player runs, through a device provider of the test's
// own (registered before anything asks for devices, so the engine's monitor includes it), whose
// device makes a fakesink. An audio sink of the test's own ranks first for the desktop default
// (autoaudiosink), so the default output works without a sound card.
#include <gst/gst.h>
#include <gtest/gtest.h>

#include <atomic>

#include "EngineFixtures.h"
#include "engine/MediaEngine.h"

namespace {

std::atomic<int> gProviderStarts{0};

struct QvTestProvider {
    GstDeviceProvider parent;
};
struct QvTestProviderClass {
    GstDeviceProviderClass parent_class;
};
struct QvTestDevice {
    GstDevice parent;
};
struct QvTestDeviceClass {
    GstDeviceClass parent_class;
};

G_DEFINE_TYPE(QvTestDevice, qv_test_device, GST_TYPE_DEVICE)

GstElement* CreateDeviceElement(GstDevice*, const gchar*) {
    return gst_element_factory_make("fakesink", "qv-test-speakers");
}

void qv_test_device_class_init(QvTestDeviceClass* klass) {
    GST_DEVICE_CLASS(klass)->create_element = &CreateDeviceElement;
}
void qv_test_device_init(QvTestDevice*) {}

G_DEFINE_TYPE(QvTestProvider, qv_test_provider, GST_TYPE_DEVICE_PROVIDER)

gboolean StartProvider(GstDeviceProvider*) {
    ++gProviderStarts;
    return TRUE;
}
void StopProvider(GstDeviceProvider*) {}

void qv_test_provider_class_init(QvTestProviderClass* klass) {
    GstDeviceProviderClass* dp = GST_DEVICE_PROVIDER_CLASS(klass);
    dp->start = &StartProvider;
    dp->stop = &StopProvider;
    gst_device_provider_class_set_static_metadata(dp, "Quorvista test speakers", "Sink/Audio",
                                                  "Speakers that the test plugs in and out", "Quorvista");
}
void qv_test_provider_init(QvTestProvider*) {}

GstDevice* NewSpeakers() {
    GstCaps* caps = gst_caps_new_empty_simple("audio/x-raw");
    auto* device = GST_DEVICE(g_object_new(qv_test_device_get_type(), "display-name", "Test Speakers",
                                           "device-class", "Audio/Sink", "caps", caps, nullptr));
    gst_caps_unref(caps);
    return device;
}

class AudioDevices : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        gst_init(nullptr, nullptr);
        ASSERT_TRUE(gst_device_provider_register(nullptr, "qvtestspeakers", GST_RANK_PRIMARY,
                                                 qv_test_provider_get_type()));
        // autoaudiosink takes the highest-ranked audio sink that works: this one.
        GstElementFactory* factory = gst_element_factory_find("fakeaudiosink");
        ASSERT_NE(factory, nullptr);
        GstPluginFeature* loaded =
            gst_plugin_feature_load(GST_PLUGIN_FEATURE(factory)); // its type is registered on load
        const GType fakeAudio = gst_element_factory_get_element_type(GST_ELEMENT_FACTORY(loaded));
        gst_object_unref(loaded);
        gst_object_unref(factory);
        ASSERT_TRUE(gst_element_register(nullptr, "qvtestdefaultsink", GST_RANK_PRIMARY + 100, fakeAudio));
        provider = gst_device_provider_factory_get_by_name("qvtestspeakers");
        ASSERT_NE(provider, nullptr);
    }

    static void PlugIn() {
        speakers = NewSpeakers();
        gst_device_provider_device_add(provider, speakers);
    }
    static void PullOut() {
        gst_device_provider_device_remove(provider, speakers);
        speakers = nullptr;
    }

    // Some element of the slot's pipeline has a name that begins with prefix.
    static bool Has(qv::TMediaEngine& engine, const std::string& prefix) {
        std::vector<qv::TFilterEntry> filters;
        engine.ListFilters(0, filters);
        for (const qv::TFilterEntry& f : filters)
            if (f.name.rfind(prefix, 0) == 0) return true;
        return false;
    }

    static GstDeviceProvider* provider;
    static GstDevice* speakers;
};

GstDeviceProvider* AudioDevices::provider = nullptr;
GstDevice* AudioDevices::speakers = nullptr;

const auto* const kQt = ::testing::AddGlobalTestEnvironment(new qv::test::QtEnvironment);

// One scenario, in order: the engine starts without any device; speakers are plugged in, chosen,
// pulled out and plugged in again, and each open plays where the devices of that moment say.
TEST_F(AudioDevices, DevicesThatComeLaterAreUsedAndTheMonitorRunsOnce) {
    const std::string file = qv::test::WavFile();
    qv::TMediaEngine engine(1, 0);
    std::vector<std::string> list;
    ASSERT_TRUE(engine.GetAudioDevices(list));
    ASSERT_EQ(list, std::vector<std::string>{"< No audio renderer preset>"});

    ASSERT_TRUE(engine.OpenMedia(file, 0, true));
    EXPECT_FALSE(Has(engine, "autoaudiosink")) << "no device: the real-time null output";

    PlugIn(); // after the engine was made: its list stays, its default output follows
    ASSERT_TRUE(engine.OpenMedia(file, 0, true));
    EXPECT_TRUE(Has(engine, "autoaudiosink")) << "a device came: the desktop's default output";

    qv::TMediaEngine later(1, 0); // made while the speakers are in: they are in its list
    ASSERT_TRUE(later.GetAudioDevices(list));
    ASSERT_EQ(list, (std::vector<std::string>{"< Default device >", "Test Speakers"}));
    later.SelectAudioDevice(1);
    ASSERT_TRUE(later.OpenMedia(file, 0, true));
    EXPECT_TRUE(Has(later, "qv-test-speakers"));

    PullOut();
    ASSERT_TRUE(later.OpenMedia(file, 0, true));
    EXPECT_FALSE(Has(later, "qv-test-speakers")) << "gone: the default output plays";
    PlugIn();
    ASSERT_TRUE(later.OpenMedia(file, 0, true));
    EXPECT_TRUE(Has(later, "qv-test-speakers")) << "back: used again";
    EXPECT_TRUE(qv::test::WaitUntil([&] { return later.Position(0) > 200; }, 3000));

    EXPECT_EQ(gProviderStarts, 1) << "the device monitor is started once, not at every open";
}

} // namespace
