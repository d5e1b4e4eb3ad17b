// The information and tag panes as the command dispatcher sees them. The panes implement it;
// tests use fakes.
//
// Contract: CopyInfo puts the current file's information text on the clipboard (collecting the
// information first when it is not there yet) and answers whether it could; CanTag answers
// whether the current file's tags can be edited (the tag editor command is refused otherwise).
#pragma once

namespace qv {

class IInfoPane {
public:
    virtual ~IInfoPane() = default;

    virtual bool CopyInfo() = 0;
    virtual bool CanTag() const = 0;
};

} // namespace qv
