// A help viewer that cannot show anything: every topic or contents page it is asked for fails
// with kFailure, as a desktop without a browser would.
#pragma once

#include "platform/shell/HelpViewer.h"

#include <stdexcept>
#include <string>

namespace tarn::test {

class TFailingHelpViewer : public THelpViewer {
public:
    static constexpr const char* kFailure = "The help viewer cannot start.";

    void Initialize(const std::string&) override {}
    void Uninitialize(const std::string&) override {}
    bool ShowTopic(const std::string&, int) override { throw std::runtime_error(kFailure); }
    bool ShowContents(const std::string&) override { throw std::runtime_error(kFailure); }
};

} // namespace tarn::test
