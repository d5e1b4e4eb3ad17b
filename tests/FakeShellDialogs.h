// The desktop's dialogs as a test puts them in place of Qt's (TDialogsOverride), so that no test
// waits in a modal dialog: every dialog is declined (nothing chosen, every question answered No
// or Cancel, no progress window) and the errors shown are kept. A test that needs a dialog to
// answer, or to count its calls, overrides that one dialog.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "controls/APIDialogs.h"

namespace qv::test {

class FakeShellDialogs : public IDialogs {
public:
    bool BrowseForFolder(QWidget*, const QString&, const QString&, const QString&, std::string&, bool&,
                         bool&) override {
        return false;
    }
    bool OpenFileDialog(QWidget*, const std::string&, const std::string&, std::string&, const std::string&,
                        int&) override {
        return false;
    }
    bool SaveFileDialog(QWidget*, const std::string&, const std::string&, std::string&, const std::string&,
                        int&) override {
        return false;
    }
    bool ChooseFont(QWidget*, TFontDesc&) override { return false; }
    bool ChooseColor(QWidget*, TColor&) override { return false; }
    void ShowError(QWidget*, const QString& text) override { errors.push_back(text.toStdString()); }
    bool AskYesNo(QWidget*, const QString&) override { return false; }
    TAnswer3 AskYesNoCancel(QWidget*, const QString&) override { return TAnswer3::Cancel; }
    std::unique_ptr<IProgressWindow> CreateProgress(const QString&) override { return nullptr; }

    std::vector<std::string> errors;
};

} // namespace qv::test
