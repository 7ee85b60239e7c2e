/*
 * Turns the pixels of a picture that are at least half opaque into a region, either as they are or
 * widened by a disc, and scales regions up. RowRuns reduces the picture to runs per row; covered
 * and widened derive the spans of each output row from them and hand these to RegionRows from top
 * to bottom. The rectangles thus come out sorted, apart and in bands, which QRegion::setRects
 * requires.
 */
#include "windows/TextShape.h"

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
        // The scan below reads 32-bit pixels with alpha in the top byte, so other formats are
        // converted first.
        const QImage picture = source.format() == QImage::Format_ARGB32_Premultiplied
                                   ? source
                                   : source.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        m_first.reserve(std::size_t(picture.height()) + 1);
        for (int y = 0; y < picture.height(); ++y) {
            m_first.push_back(m_runs.size());
            const auto *line = reinterpret_cast<const quint32 *>(picture.constScanLine(y));
            const int width = picture.width();
            int x = 0;
            // Alphas of 0, 255, 255, 127, 128 give the runs 1 to 2 and 4 to 4.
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
    // Where each row's runs start in m_runs, with one closing entry. Rows of 2, 0 and 1 runs give
    // 0, 2, 2, 3, so the middle row begins and ends at 2 and is empty.
    std::vector<std::size_t> m_first;
};

// Rows of spans gathered into a region: rows alike that follow each other are
// one band of rectangles, as a region keeps them.
class RegionRows
{
public:
    // Rows must come in ascending y. Equal spans on rows 5, 6 and 7 become one band from 5 to 7; a
    // row without spans ends the band and adds nothing.
    void add(int y, const std::vector<Run> &spans)
    {
        if (!m_spans.empty() && y == m_bottom + 1 && spans == m_spans) {
            m_bottom = y;
            return;
        }
        flush();
        m_spans = spans;
        m_top = m_bottom = y;
    }

    QRegion take()
    {
        // The last band has no later row to push it out.
        flush();
        QRegion region;
        if (!m_rects.empty())
            region.setRects(m_rects.data(), int(m_rects.size()));
        return region;
    }

private:
    void flush()
    {
        // QRect's two-point constructor takes inclusive corners, as the spans are.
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

// A pixel is covered when the disc around it touches a covered pixel. A negative radius counts as
// 0, which gives the plain shape cut to the clip.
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
    // The added radius rounds the disc out: radius 2 gives half widths 2, 2, 1 from the roots of
    // 6, 5 and 2. Without it the outermost row would shrink to one pixel.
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
                // Columns count from the left edge of out from here on; a stretch wholly outside
                // it ends up with left beyond right.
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
            // Stretches 2 to 5 and 4 to 8 add at 2 and 4 and subtract at 6 and 9, so the depth
            // returns to 0 at 9 and one span, 2 to 8, results. Touching stretches merge as well.
            // The loop includes out.width() to close a span at the edge.
            for (int x = 0; x <= out.width(); ++x) {
                const int before = depth;
                depth += edges[std::size_t(x)];
                // Cleared while reading, since the next row uses the same array.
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

// The factor must be at least 1. Sizes are scaled rather than right edges, which are inclusive: a
// cell at column 3, 2 wide, becomes 12 to 19 at factor 4, while its right edge 4 would give only
// 16.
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
