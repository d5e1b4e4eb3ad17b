/*
 * Lists a GStreamer bin's elements recursively and reads or writes their GObject properties
 * through GParamSpec introspection. ListElements uses HasProperties to flag which elements have
 * anything other than name and parent. ReadProperties takes a snapshot of each value as text.
 * WriteProperty applies the same writability test that ReadProperties reports, then has GStreamer
 * parse the text into the property's type. Nothing is cached between calls.
 */
#include "engine/ElementProperties.h"

namespace qv {
namespace {

// Properties every element has that say nothing about it.
bool Uninteresting(const GParamSpec* param) {
    return g_str_equal(param->name, "name") || g_str_equal(param->name, "parent");
}

bool HasProperties(GObject* object) {
    guint count = 0;
    GParamSpec** params = g_object_class_list_properties(G_OBJECT_GET_CLASS(object), &count);
    bool any = false;
    // The loop stops at the first readable property other than name and parent, so an element with
    // only those two gets false.
    for (guint i = 0; i < count && !any; ++i)
        any = (params[i]->flags & G_PARAM_READABLE) && !Uninteresting(params[i]);
    // Only the array is freed; the parameter specs belong to the class.
    g_free(params);
    return any;
}

} // namespace

std::vector<TFilterEntry> ListElements(GstElement* bin) {
    std::vector<TFilterEntry> list;
    // A null element or one that is not a bin gives an empty list.
    if (!bin || !GST_IS_BIN(bin)) return list;
    GstIterator* it = gst_bin_iterate_recurse(GST_BIN(bin));
    GValue item = G_VALUE_INIT;
    for (bool done = false; !done;) {
        switch (gst_iterator_next(it, &item)) {
        case GST_ITERATOR_OK: {
            GstElement* e = GST_ELEMENT(g_value_get_object(&item));
            gchar* name = gst_element_get_name(e);
            list.push_back({name ? name : "", HasProperties(G_OBJECT(e))});
            g_free(name);
            // The reset releases the element reference held in item before the next step.
            g_value_reset(&item);
            break;
        }
        case GST_ITERATOR_RESYNC: // the bin changed under the walk: start again
            // Partial results are discarded on a resync so that elements seen twice are not listed
            // twice.
            list.clear();
            gst_iterator_resync(it);
            break;
        // Both DONE and ERROR end the walk, keeping whatever was collected.
        default:
            done = true;
            break;
        }
    }
    g_value_unset(&item);
    gst_iterator_free(it);
    return list;
}

std::vector<TFilterProperty> ReadProperties(GObject* object) {
    std::vector<TFilterProperty> props;
    guint count = 0;
    GParamSpec** params = g_object_class_list_properties(G_OBJECT_GET_CLASS(object), &count);
    for (guint i = 0; i < count; ++i) {
        GParamSpec* param = params[i];
        if (!(param->flags & G_PARAM_READABLE) || Uninteresting(param)) continue;
        TFilterProperty p;
        p.name = param->name;
        p.typeName = g_type_name(param->value_type);
        const gchar* blurb = g_param_spec_get_blurb(param);
        p.blurb = blurb ? blurb : "";
        p.writable = (param->flags & G_PARAM_WRITABLE) && !(param->flags & G_PARAM_CONSTRUCT_ONLY);
        GValue value = G_VALUE_INIT;
        // The value is initialised to the property's type so that g_object_get_property can fill
        // it.
        g_value_init(&value, param->value_type);
        g_object_get_property(object, param->name, &value);
        gchar* text = g_strdup_value_contents(&value);
        p.value = text ? text : "";
        g_free(text);
        g_value_unset(&value);
        props.push_back(std::move(p));
    }
    g_free(params);
    return props;
}

bool WriteProperty(GObject* object, const std::string& name, const std::string& value) {
    GParamSpec* param = g_object_class_find_property(G_OBJECT_GET_CLASS(object), name.c_str());
    if (!param || !(param->flags & G_PARAM_WRITABLE) || (param->flags & G_PARAM_CONSTRUCT_ONLY)) return false;
    // The text is converted by GStreamer, which returns no outcome, so true only means the
    // property accepts writes.
    gst_util_set_object_arg(object, name.c_str(), value.c_str());
    return true;
}

} // namespace qv
