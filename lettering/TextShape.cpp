#include "lettering/TextShape.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

struct Run
{
    int left;
    int right; // inclusive
    bool operator==(const Run &) const = default;
};

// The covered runs of every row of the picture, in the picture's own columns.
class RowRuns
{
public:
    explicit RowRuns(const QImage &source)
    {
        const QImage picture = source.format() == QImage::Format_ARGB32_Premultiplied
                                   ? source
                                   : source.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        m_first.reserve(std::size_t(picture.height()) + 1);
        for (int y = 0; y < picture.height(); ++y) {
            m_first.push_back(m_runs.size());
            const auto *line = reinterpret_cast<const quint32 *>(picture.constScanLine(y));
            const int width = picture.width();
            int x = 0;
            while (x < width) {
                // Alpha in the top byte: at least half is 0x80 or more.
                while (x < width && line[x] < 0x80000000u)
                    ++x;
                if (x == width)
                    break;
                const int left = x;
                while (x < width && line[x] >= 0x80000000u)
                    ++x;
                m_runs.push_back({left, x - 1});
            }
        }
        m_first.push_back(m_runs.size());
    }

    int rows() const { return int(m_first.size()) - 1; }
    const Run *begin(int row) const { return m_runs.data() + m_first[std::size_t(row)]; }
    const Run *end(int row) const { return m_runs.data() + m_first[std::size_t(row) + 1]; }
    bool empty(int row) const { return begin(row) == end(row); }

private:
    std::vector<Run> m_runs;
    std::vector<std::size_t> m_first;
};

// Rows of spans gathered into a region: rows alike that follow each other are
// one band of rectangles, as a region keeps them.
class RegionRows
{
public:
    void add(int y, const std::vector<Run> &spans) { add(y, y, spans); }

    // Rows top to bottom alike.
    void add(int top, int bottom, const std::vector<Run> &spans)
    {
        if (!m_spans.empty() && top == m_bottom + 1 && spans == m_spans) {
            m_bottom = bottom;
            return;
        }
        flush();
        m_spans = spans;
        m_top = top;
        m_bottom = bottom;
    }

    QRegion take()
    {
        flush();
        QRegion region;
        if (!m_rects.empty())
            region.setRects(m_rects.data(), int(m_rects.size()));
        return region;
    }

private:
    void flush()
    {
        for (const Run &span : m_spans)
            m_rects.emplace_back(QPoint(span.left, m_top), QPoint(span.right, m_bottom));
        m_spans.clear();
    }

    std::vector<QRect> m_rects;
    std::vector<Run> m_spans;
    int m_top = 0;
    int m_bottom = 0;
};

} // namespace

QRegion TextShape::covered(const QImage &picture, QPoint origin)
{
    const RowRuns runs(picture);
    RegionRows region;
    std::vector<Run> spans;
    for (int y = 0; y < runs.rows(); ++y) {
        spans.clear();
        for (const Run *run = runs.begin(y); run != runs.end(y); ++run)
            spans.push_back({run->left + origin.x(), run->right + origin.x()});
        region.add(origin.y() + y, spans);
    }
    return region.take();
}

QRegion TextShape::widened(const QImage &picture, QPoint origin, int radius, const QRect &clip)
{
    radius = std::max(0, radius);
    const RowRuns runs(picture);
    const QRect reach = QRect(origin, picture.size()).adjusted(-radius, -radius, radius, radius);
    const QRect out = clip & reach;
    if (out.isEmpty())
        return QRegion();
    // The disc's half width on each row away from its centre.
    std::vector<int> halfWidth(std::size_t(radius) + 1);
    for (int d = 0; d <= radius; ++d)
        halfWidth[std::size_t(d)] = int(std::floor(std::sqrt(double(radius) * radius + radius - double(d) * d)));

    // Each run of the rows within reach adds its widened stretch as +1 where it
    // starts and -1 after it ends; the sum along the row is then the coverage.
    std::vector<int> edges(std::size_t(out.width()) + 1, 0);
    std::vector<Run> spans;
    RegionRows region;
    for (int y = out.top(); y <= out.bottom(); ++y) {
        const int row = y - origin.y();
        const int from = std::max(row - radius, 0);
        const int to = std::min(row + radius, runs.rows() - 1);
        bool any = false;
        for (int r = from; r <= to; ++r) {
            if (runs.empty(r))
                continue;
            const int half = halfWidth[std::size_t(std::abs(r - row))];
            for (const Run *run = runs.begin(r); run != runs.end(r); ++run) {
                const int left = std::max(run->left + origin.x() - half - out.left(), 0);
                const int right = std::min(run->right + origin.x() + half - out.left(), out.width() - 1);
                if (left > right)
                    continue;
                ++edges[std::size_t(left)];
                --edges[std::size_t(right) + 1];
                any = true;
            }
        }
        spans.clear();
        if (any) {
            int depth = 0;
            int start = 0;
            for (int x = 0; x <= out.width(); ++x) {
                const int before = depth;
                depth += edges[std::size_t(x)];
                edges[std::size_t(x)] = 0;
                if (before == 0 && depth > 0)
                    start = x;
                else if (before > 0 && depth == 0)
                    spans.push_back({start + out.left(), x - 1 + out.left()});
            }
        }
        region.add(y, spans);
    }
    return region.take();
}

QRegion TextShape::enlarged(const QRegion &cells, int factor)
{
    if (factor == 1 || cells.isEmpty())
        return cells;
    // Scaling keeps the order and the bands of the rectangles, and the gaps between them.
    std::vector<QRect> rects;
    rects.reserve(std::size_t(cells.rectCount()));
    for (const QRect &cell : cells)
        rects.emplace_back(cell.left() * factor, cell.top() * factor, cell.width() * factor, cell.height() * factor);
    QRegion region;
    region.setRects(rects.data(), int(rects.size()));
    return region;
}

namespace {

struct Band
{
    int top;
    int bottom;
    std::vector<Run> spans;
};

int floorDiv(int value, int by)
{
    return value >= 0 ? value / by : -((-value + by - 1) / by);
}

// The region in bands of cell rows from the top of row 0, each the union of
// what the region has in its rows, gaps narrower than cell closed.
QRegion inCellRows(const std::vector<Band> &bands, int cell)
{
    RegionRows out;
    std::vector<Run> spans, merged;
    std::size_t first = 0; // the first band not wholly above the cell row
    int row = floorDiv(bands.front().top, cell);
    while (first < bands.size()) {
        const int top = row * cell;
        const int bottom = top + cell - 1;
        spans.clear();
        for (std::size_t i = first; i < bands.size() && bands[i].top <= bottom; ++i)
            spans.insert(spans.end(), bands[i].spans.begin(), bands[i].spans.end());
        std::sort(spans.begin(), spans.end(), [](const Run &a, const Run &b) { return a.left < b.left; });
        merged.clear();
        for (const Run &span : spans) {
            if (!merged.empty() && span.left <= merged.back().right + cell)
                merged.back().right = std::max(merged.back().right, span.right);
            else
                merged.push_back(span);
        }
        out.add(top, bottom, merged);
        while (first < bands.size() && bands[first].bottom <= bottom)
            ++first;
        if (first < bands.size())
            row = std::max(row + 1, floorDiv(bands[first].top, cell));
    }
    return out.take();
}

} // namespace

QRegion TextShape::simplified(const QRegion &region, int maxRects)
{
    if (region.rectCount() <= maxRects)
        return region;
    // A region's rectangles come in bands: those of a band share top and bottom.
    std::vector<Band> bands;
    for (const QRect &r : region) {
        if (bands.empty() || bands.back().top != r.top())
            bands.push_back({r.top(), r.bottom(), {}});
        bands.back().spans.push_back({r.left(), r.right()});
    }
    // Each try costs a pass over the region; the cells grow by half each time.
    // Bands of n rows hold about an n-th of the rectangles, or fewer as their
    // gaps close: the first try is half as coarse as that suggests. At the
    // region's whole height and width it is one rectangle.
    const QRect bounds = region.boundingRect();
    const int start = std::max(2, int(region.rectCount() / (2 * std::max(1, maxRects))));
    for (int cell = start; cell <= bounds.height() + bounds.width(); cell += std::max(1, cell / 2)) {
        const QRegion coarse = inCellRows(bands, cell) & bounds;
        if (coarse.rectCount() <= maxRects)
            return coarse;
    }
    return bounds;
}
