// The information collector's media detector on GStreamer's discoverer. GStreamer is started
// by the first Open, so a program that installs this detector but never needs the fall-back
// never loads the media framework.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "mediainfo/MediaDetector.h"

namespace qv {

class TDiscovererDetector : public IMediaDetector {
public:
    // timeoutSeconds bounds how long one file may take to be described.
    explicit TDiscovererDetector(int timeoutSeconds = 5) : timeoutSeconds_(timeoutSeconds) {}
    bool Open(const std::string& fileName) override;
    bool StreamCount(int& count) override;
    bool SelectStream(int index) override;
    bool StreamMediaType(TMediaDescription& mt) override;
    bool StreamLength(double& seconds) override;

private:
    int timeoutSeconds_;
    bool opened_ = false;
    std::vector<TMediaDescription> streams_;
    double length_ = 0;
    int current_ = -1;
};

// Installs the factory that makes this detector for the collector.
void InstallDiscovererDetector();

} // namespace qv
