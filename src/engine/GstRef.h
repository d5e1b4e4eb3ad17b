// One owner for GStreamer's counted references.
//
// TGstRef<T> holds one reference and lets it go when it is destroyed or given another; copies
// add a reference. It serves the GObject family (elements, pads, buses, clocks, devices, control
// sources: anything g_object_ref takes) and the mini objects (caps, messages, events, buffers,
// samples).
//
//   auto sink = TGstRef<GstElement>::Sink(gst_element_factory_make("fakesink", nullptr));
//   auto pad = TGstRef<GstPad>::Adopt(gst_element_get_static_pad(sink.get(), "sink"));
//   auto caps = TGstRef<GstCaps>::Adopt(gst_pad_get_current_caps(pad.get()));
//
// Adopt takes over a reference the caller already owns (what a "transfer full" call returns);
// Sink takes over a new GObject whether it comes floating (its floating reference is sunk) or
// not; Ref adds a reference of its own to a pointer it is only shown.
#pragma once

#include <gst/gst.h>

#include <utility>

namespace qv {

template <typename T> struct TGstRefTraits {
    static T* Ref(T* p) { return static_cast<T*>(g_object_ref(p)); }
    static void Unref(T* p) { g_object_unref(p); }
};

#define QV_GST_MINI_OBJECT_TRAITS(Type)                                                                      \
    template <> struct TGstRefTraits<Type> {                                                                 \
        static Type* Ref(Type* p) {                                                                          \
            return reinterpret_cast<Type*>(gst_mini_object_ref(GST_MINI_OBJECT_CAST(p)));                    \
        }                                                                                                    \
        static void Unref(Type* p) { gst_mini_object_unref(GST_MINI_OBJECT_CAST(p)); }                       \
    }
QV_GST_MINI_OBJECT_TRAITS(GstCaps);
QV_GST_MINI_OBJECT_TRAITS(GstMessage);
QV_GST_MINI_OBJECT_TRAITS(GstEvent);
QV_GST_MINI_OBJECT_TRAITS(GstBuffer);
QV_GST_MINI_OBJECT_TRAITS(GstSample);
QV_GST_MINI_OBJECT_TRAITS(GstQuery);
#undef QV_GST_MINI_OBJECT_TRAITS

template <typename T> class TGstRef {
public:
    TGstRef() = default;
    static TGstRef Adopt(T* owned) { return TGstRef(owned); }
    static TGstRef Ref(T* shown) { return TGstRef(shown ? TGstRefTraits<T>::Ref(shown) : nullptr); }
    static TGstRef Sink(T* fresh) {
        if (fresh && g_object_is_floating(fresh)) g_object_ref_sink(fresh);
        return TGstRef(fresh);
    }

    TGstRef(const TGstRef& other) : p_(other.p_ ? TGstRefTraits<T>::Ref(other.p_) : nullptr) {}
    TGstRef(TGstRef&& other) noexcept : p_(std::exchange(other.p_, nullptr)) {}
    TGstRef& operator=(TGstRef other) noexcept {
        std::swap(p_, other.p_);
        return *this;
    }
    ~TGstRef() { reset(); }

    T* get() const { return p_; }
    T* operator->() const { return p_; }
    explicit operator bool() const { return p_ != nullptr; }
    // Hands the reference to the caller.
    T* release() { return std::exchange(p_, nullptr); }
    void reset() {
        if (T* p = std::exchange(p_, nullptr)) TGstRefTraits<T>::Unref(p);
    }

private:
    explicit TGstRef(T* owned) : p_(owned) {}
    T* p_ = nullptr;
};

} // namespace qv
