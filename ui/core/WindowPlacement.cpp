#include "WindowPlacement.h"

#include <algorithm>

namespace {

int FitSpan(int designed, int size, int availableStart, int availableSize) {
    const int lastStart = availableStart + availableSize - size;
    // std::max last: a span that cannot fit starts at the screen's edge.
    return std::max(std::min(designed, lastStart), availableStart);
}

} // namespace

TScreenRect FitWindow(int left, int top, int width, int height, const TScreenRect& available) {
    return {FitSpan(left, width, available.Left, available.Width),
            FitSpan(top, height, available.Top, available.Height), width, height};
}
