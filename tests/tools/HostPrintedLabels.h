#pragma once
// The labels of a host print: the sub-totals the print preview's engine writes on its page, read
// through a recording canvas while the preview is shown.

#include "model/AdvDrawListN.h"
#include "platform/canvas/RecordingCanvas.h"
#include "ui/fAdvPrintPrvwOS.h"

#include <algorithm>
#include <string>
#include <vector>

namespace tarn::testing_support {

// The sub-totals written on a canvas: its texts that are numbers (the title block's are not).
inline std::vector<std::string> NumberTexts(const TRecordingCanvas& canvas)
{
    std::vector<std::string> texts;
    for (const TCanvasCall& call : canvas.CallsOf(TCanvasOp::TextOut))
        if (!call.Text.empty() && call.Text.find_first_not_of("-0123456789.,") == std::string::npos)
            texts.push_back(call.Text);
    std::sort(texts.begin(), texts.end());
    return texts;
}

// The labels of the preview's vector page, as its page box paints it.
inline std::vector<std::string> PreviewLabels(TfrmAdvPrintPrvwOS& preview)
{
    TTarnAdvDrawListN& engine = preview.Engine();
    TRecordingCanvas screen({1000, 1300}, 96);
    engine.SetDrawCanvas(&screen);
    engine.NewPreview(false);
    engine.SetDrawCanvas(nullptr);
    return NumberTexts(screen);
}

} // namespace tarn::testing_support
