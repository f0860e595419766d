/*
 * Maps target names to their entry functions and holds the process-wide set-up that entries share.
 * FindTarget searches the same constant table that Targets hands out. The Qt application and the
 * scratch folder are function-local statics, made on first use and reused for later inputs.
 */
#include "fuzz/FuzzTargets.h"

#include "fuzz/FuzzSupport.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <stdexcept>

namespace tarn::fuzz {
namespace {

constexpr TFuzzTarget kTargets[] = {
    {"dxf", ReadDxf},
    {"hpgl", ReadHpgl},
    {"pdf_content", ParsePdfContent},
    {"pdf", ReadPdf},
    {"raster", ReadRaster},
    {"model_texts", ReadModelTexts},
    {"settings_texts", ReadSettingsTexts},
    {"style_sets", ReadStyleSets},
};

} // namespace

std::span<const TFuzzTarget> Targets()
{
    return kTargets;
}

const TFuzzTarget* FindTarget(std::string_view name)
{
    // The name is compared by characters, not by pointer, so it must match in full and in case.
    const auto* found = std::find_if(std::begin(kTargets), std::end(kTargets),
                                     [&](const TFuzzTarget& t) { return name == t.Name; });
    return found == std::end(kTargets) ? nullptr : found;
}

void EnsureQtApplication()
{
    if (QCoreApplication::instance() != nullptr)
        return;
    // A platform already set in the environment wins. This has to come before the QApplication is
    // constructed, which reads the variable then.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Lives as long as the process: the fuzzer leaves through exit() from any input.
    static int argc = 1;
    // QApplication keeps referring to argc and argv, so they must live as long as it does.
    static char name[] = "tarn-fuzz";
    static char* argv[] = {name, nullptr};
    static QApplication* app = new QApplication(argc, argv);
    (void)app;
}

std::string WriteScratchFile(const std::string& name, std::string_view bytes)
{
    static QTemporaryDir folder;
    if (!folder.isValid())
        throw std::runtime_error("no scratch folder for the fuzz inputs");
    const QString path = folder.filePath(QString::fromStdString(name));
    QFile file(path);
    // A std::runtime_error is not the system's Exception, so Refusable lets it through instead of
    // taking it for refused input.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(bytes.data(), static_cast<qint64>(bytes.size())) !=
            static_cast<qint64>(bytes.size()))
        throw std::runtime_error("cannot write the fuzz input to " + path.toStdString());
    return path.toStdString();
}

} // namespace tarn::fuzz
