#include "analysis/ScreenTextReader.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <leptonica/allheaders.h>
#include <memory>
#include <tesseract/baseapi.h>
#include <tesseract/resultiterator.h>

#include "platform/core/Log.h"
#include "platform/core/TextScanning.h"

// Of the OpenMP runtime that Debian's Tesseract runs on (GCC's libgomp, linked by this
// layer); the layer itself has no parallel code and is built without OpenMP.
extern "C" void omp_set_max_active_levels(int levels);

namespace mirovan {
namespace {

constexpr int kLongestSide = 1280;

const LogCategory& textReaderLog() {
    static const LogCategory category("ScreenTextReader");
    return category;
}

// The calling thread's engine, started on first use; null when Tesseract or its English
// data is missing.
tesseract::TessBaseAPI* threadEngine() {
    thread_local std::unique_ptr<tesseract::TessBaseAPI> engine;
    thread_local bool tried = false;
    if (!tried) {
        tried = true;
        // Debian's build uses OpenMP and asks for teams of four, which spin and make each
        // reading many times slower on a busy machine. No active levels: every parallel
        // region of this thread runs on this thread alone.
        omp_set_max_active_levels(0);
        auto made = std::make_unique<tesseract::TessBaseAPI>();
        if (made->Init(nullptr, "eng", tesseract::OEM_LSTM_ONLY) == 0) {
            made->SetPageSegMode(tesseract::PSM_SPARSE_TEXT);
            engine = std::move(made);
        } else {
            textReaderLog().warning("Tesseract could not start with its English data; text is not read");
        }
    }
    return engine.get();
}

QImage scaledGrey(const QImage& picture) {
    const int longest = std::max(picture.width(), picture.height());
    QImage grey = picture.convertToFormat(QImage::Format_Grayscale8);
    if (longest <= kLongestSide)
        return grey;
    return grey.scaled(grey.size() * (double(kLongestSide) / longest), Qt::IgnoreAspectRatio,
                       Qt::SmoothTransformation);
}

}  // namespace

std::vector<ReadTextLine> readScreenText(const QImage& picture, Size screen) {
    if (picture.isNull())
        return {};
    tesseract::TessBaseAPI* engine = threadEngine();
    if (!engine)
        return {};
    const QImage grey = scaledGrey(picture);
    engine->SetImage(grey.constBits(), grey.width(), grey.height(), 1, static_cast<int>(grey.bytesPerLine()));
    std::vector<ReadTextLine> lines;
    if (engine->Recognize(nullptr) == 0) {
        const std::unique_ptr<tesseract::ResultIterator> it(engine->GetIterator());
        const auto level = tesseract::RIL_TEXTLINE;
        const double toScreenX = screen.width / grey.width();
        const double toScreenY = screen.height / grey.height();
        if (it) {
            do {
                const std::unique_ptr<char[]> raw(it->GetUTF8Text(level));
                if (!raw)
                    continue;
                std::string_view text = raw.get();
                // Tesseract ends every line with a line feed; a line break inside stays.
                while (text.ends_with('\n'))
                    text.remove_suffix(1);
                text = trimmedBlanks(text);
                int left = 0, top = 0, right = 0, bottom = 0;
                if (text.empty() || !it->BoundingBox(level, &left, &top, &right, &bottom))
                    continue;
                lines.push_back({std::string(text),
                                 {{left * toScreenX, top * toScreenY},
                                  {(right - left) * toScreenX, (bottom - top) * toScreenY}}});
            } while (it->Next(level));
        }
    }
    engine->Clear();
    return lines;
}

void warmUpTextReader() {
    QImage sample(600, 200, QImage::Format_Grayscale8);
    sample.fill(Qt::white);
    // Fonts need the GUI application; without one (a command-line host) the blank
    // sample still loads the engine.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        QPainter painter(&sample);
        QFont font("Helvetica");
        font.setPixelSize(40);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(QPointF(20, 120), "Warm up the text reader");
    }
    readScreenText(sample, {600, 200});
}

}  // namespace mirovan
