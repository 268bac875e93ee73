/*
 * Turns a label program into images: the interpreter yields the labels, oversized ones are cut,
 * and the painter draws each, its warnings joining the interpreter's.
 */
#include "zpl/renderer.h"

#include "zpl/interpreter.h"
#include "zpl/painter.h"

namespace zpl {

QSize defaultLabelSize(int dotsPerMillimetre) {
    // Nominal dots per inch, not millimetres times 25.4: 8 gives 203, so 812 x 1218 dots, and 12
    // gives 300, so 1200 x 1800.
    const int dpi = dotsPerMillimetre >= 24 ? 600 : dotsPerMillimetre >= 12 ? 300 : 203;
    return {4 * dpi, 6 * dpi};
}

std::vector<RenderedLabel> renderProgram(const QString& program, int dotsPerMillimetre) {
    std::vector<RenderedLabel> rendered;
    for (Label& label : interpretProgram(program, defaultLabelSize(dotsPerMillimetre))) {
        RenderedLabel r;
        r.warnings = label.warnings;
        // No printer's media is larger; a program asking for more is cut, not given
        // gigabytes.
        const QSize largest(3000, 6000);
        if (label.size.width() > largest.width() || label.size.height() > largest.height()) {
            r.warnings.push_back(QStringLiteral("etiqueta de %1 x %2 pontos cortada em %3 x %4")
                                     .arg(label.size.width())
                                     .arg(label.size.height())
                                     .arg(largest.width())
                                     .arg(largest.height()));
            // Has to happen before painting, which spends one pixel per dot. Each side is cut by
            // itself: 4000 x 500 becomes 3000 x 500.
            label.size = label.size.boundedTo(largest);
        }
        r.image = paintLabel(label, &r.warnings);
        rendered.push_back(std::move(r));
    }
    return rendered;
}

} // namespace zpl
