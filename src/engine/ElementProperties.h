// The elements of a pipeline and their GObject properties, for the element list and the
// properties dialog (the historical filter list and property pages).
#pragma once

#include <gst/gst.h>

#include <string>
#include <vector>

#include "engine/EngineTypes.h"

namespace qv {

// Every element of the bin, recursively, in the bin's order, with whether it has properties
// worth a dialog.
std::vector<TFilterEntry> ListElements(GstElement* bin);
// The readable properties of an element (its name and parent left out), values read now.
std::vector<TFilterProperty> ReadProperties(GObject* object);
// Writes one property from its text form; false when the property is unknown, read-only or
// fixed at construction.
bool WriteProperty(GObject* object, const std::string& name, const std::string& value);

} // namespace qv
