// The information tool's fall-back detector, loaded when a file first needs it: the tool itself
// links no media framework, so a run that its own readers answer starts as fast as a program
// that only reads files. The detector (GStreamer's discoverer) lives in a module beside the tool,
// quorvista-info-detector.so, opened with dlopen at the first fall-back.
#pragma once

namespace qv {

// Installs the collector's detector factory that loads the module on its first call. When the
// module cannot be loaded, the fall-back finds nothing and the reason is printed once.
void InstallLazyDetector();

} // namespace qv
