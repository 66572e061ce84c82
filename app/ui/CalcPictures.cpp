/*
 * Paints labelled line sketches of geometric solids and roofs. A builder function fills a TSketch
 * with polylines, dimension lines and labels in space coordinates; SolidPicture finds the builder
 * by picture name in kSketches, projects its points to the plane, scales them to the requested
 * size and paints them. No visibility is computed: each builder states itself which lines are
 * hidden, so a change of the viewing direction in Project would mean going through all of them.
 * The builders' sizes matter only as proportions, since the drawing is fitted to the picture.
 */
#include "CalcPictures.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <vector>

namespace {

constexpr double kPi = 3.14159265358979323846;

// x along the length, y into the depth, z up.
struct P3 {
    double X, Y, Z;
};

// A polyline with one visibility for its whole length, so an outline that is partly hidden has to
// be split into several. It needs at least one point, because the painting starts from the first.
struct TLine {
    std::vector<P3> Points;
    bool Hidden = false;
};

struct TLabel {
    P3 At;
    QString Text;
    // Added after scaling, so a label keeps its distance from the point at any picture size;
    // positive y goes down.
    QPointF Offset;  // pixels from the point
};

struct TSketch {
    std::vector<TLine> Lines;
    std::vector<TLine> Dims;  // height lines and the like: thin, dashed
    std::vector<TLabel> Labels;

    void Line(std::vector<P3> points, bool hidden = false) { Lines.push_back({std::move(points), hidden}); }
    // Marked hidden so that the drawing code picks the second pen of the pair it gets for these
    // lines.
    void Dim(P3 a, P3 b) { Dims.push_back({{a, b}, true}); }
    void Label(P3 at, const char *utf8, double dx = 0, double dy = 0)
    {
        Labels.push_back({at, QString::fromUtf8(utf8), {dx, dy}});
    }
    // A horizontal circle: the half towards the viewer drawn, the far half hidden unless seen.
    void Circle(P3 c, double r, bool farSeen)
    {
        // The two halves are separate polylines because they may need different pens.
        std::vector<P3> near, far;
        // 36 steps of 5 degrees make 37 points, both ends included, so the halves meet at the
        // leftmost and rightmost points. The far half uses the same angles less 180 degrees.
        for (int i = 0; i <= 36; ++i) {
            const double t = kPi + kPi * i / 36;  // y below the centre: towards the viewer
            near.push_back({c.X + r * std::cos(t), c.Y + r * std::sin(t), c.Z});
            far.push_back({c.X + r * std::cos(t - kPi), c.Y + r * std::sin(t - kPi), c.Z});
        }
        Line(near);
        Line(far, !farSeen);
    }
    // An arc of the vertical circle facing the viewer (its outline on the picture), degrees.
    void Arc(P3 c, double r, double from, double to)
    {
        std::vector<P3> points;
        // Angles run from the x axis towards z. Both ends are included, so 0 to 360 closes the
        // circle, and other arcs end exactly on the lines that meet them.
        for (int i = 0; i <= 40; ++i) {
            const double t = (from + (to - from) * i / 40) * kPi / 180;
            points.push_back({c.X + r * std::cos(t), c.Y, c.Z + r * std::sin(t)});
        }
        Line(points);
    }
    // A box-like base: the front and right edges drawn, the far left corner's hidden.
    void Base(double a, double b, double z = 0, double x0 = 0, double y0 = 0)
    {
        // One path along the left, front and right sides; the back edge is the hidden one.
        Line({{x0, y0 + b, z}, {x0, y0, z}, {x0 + a, y0, z}, {x0 + a, y0 + b, z}});
        Line({{x0, y0 + b, z}, {x0 + a, y0 + b, z}}, true);
    }
};

// An oblique projection: x and z keep their true lengths, while depth is shortened to 0.6 and runs
// up to the right at 40 degrees. A point 1 deep lands about 0.46 right and 0.39 up. The vertical
// part is negated because y grows downwards in Qt.
QPointF Project(const P3 &p)
{
    constexpr double k = 0.6, angle = 40 * kPi / 180;
    return {p.X + k * p.Y * std::cos(angle), -(p.Z + k * p.Y * std::sin(angle))};
}

// ---- the solids

TSketch Hranol()
{
    const double a = 4, b = 2.6, c = 2.2;
    TSketch s;
    // The front, top and right faces are visible. The three hidden edges further down all meet in
    // the far lower left corner.
    s.Line({{0, 0, 0}, {a, 0, 0}, {a, 0, c}, {0, 0, c}, {0, 0, 0}});
    s.Line({{0, 0, c}, {0, b, c}, {a, b, c}, {a, 0, c}});
    s.Line({{a, 0, 0}, {a, b, 0}, {a, b, c}});
    s.Line({{0, b, 0}, {a, b, 0}}, true);
    s.Line({{0, b, 0}, {0, 0, 0}}, true);
    s.Line({{0, b, 0}, {0, b, c}}, true);
    s.Label({a / 2, 0, 0}, "a", 0, 12);
    s.Label({a, b / 2, 0}, "b", 12, 6);
    s.Label({a, 0, c / 2}, "c", 10, 0);
    return s;
}

TSketch Koule()
{
    const double r = 2;
    TSketch s;
    // The projection leaves a circle facing the viewer undistorted, so this arc serves as the
    // outline; the horizontal circle is the equator.
    s.Arc({0, 0, 0}, r, 0, 360);
    s.Circle({0, 0, 0}, r, false);
    s.Line({{0, 0, 0}, {r, 0, 0}});
    s.Label({r / 2, 0, 0}, "r", 0, -10);
    // Half a unit below the lowest point of the sphere, so the line for d does not touch the
    // outline.
    s.Dim({-r, 0, -r - 0.5}, {r, 0, -r - 0.5});
    s.Label({0, 0, -r - 0.5}, "d", 0, 10);
    return s;
}

TSketch Valec()
{
    const double r = 1.5, v = 3;
    TSketch s;
    s.Circle({0, 0, 0}, r, false);
    // The far half of the top rim is visible from above, unlike that of the base.
    s.Circle({0, 0, v}, r, true);
    s.Line({{-r, 0, 0}, {-r, 0, v}});
    s.Line({{r, 0, 0}, {r, 0, v}});
    s.Line({{0, 0, v}, {r, 0, v}});
    s.Label({r / 2, 0, v}, "r", 0, -9);
    s.Dim({r + 0.7, 0, 0}, {r + 0.7, 0, v});
    s.Label({r + 0.7, 0, v / 2}, "v", 10, 0);
    // The near half of the base reaches about 0.58 below its centre in the drawing (1.5 * 0.6 *
    // sin 40°), so the line for d lies lower, at -1.1.
    s.Dim({-r, 0, -1.1}, {r, 0, -1.1});
    s.Label({0, 0, -1.1}, "d", 0, 10);
    return s;
}

// A pyramid or tent roof; the angles of its faces: alfa over half of a, beta over half of b.
TSketch Jehlan()
{
    const double a = 4, b = 3, v = 2.8;
    // The apex stands over the centre of the base, so the foot of the height is half of a and half
    // of b away from the edges.
    const P3 top{a / 2, b / 2, v};
    TSketch s;
    s.Base(a, b);
    s.Line({{0, 0, 0}, top, {a, 0, 0}});
    s.Line({{a, b, 0}, top});
    s.Line({{0, b, 0}, top}, true);
    // The height, the two lines from its foot to the middles of the right and front edges, and the
    // slant lines from there to the apex form two right triangles. Their angles at the base edges
    // are α and β.
    s.Dim({a / 2, b / 2, 0}, top);
    s.Dim({a / 2, b / 2, 0}, {a, b / 2, 0});
    s.Dim({a / 2, b / 2, 0}, {a / 2, 0, 0});
    s.Line({{a, b / 2, 0}, top}, true);
    s.Line({{a / 2, 0, 0}, top}, true);
    s.Label({a / 2, 0, 0}, "a", 0, 12);
    s.Label({a, b / 2, 0}, "b", 12, 8);
    s.Label({a / 2, b / 2, v / 2}, "v", -9, 0);
    s.Label({a, b / 2, 0}, "α", -16, -6);
    s.Label({a / 2, 0, 0}, "β", 12, -8);
    return s;
}

TSketch Kuzel()
{
    const double r = 1.8, v = 3.2;
    TSketch s;
    s.Circle({0, 0, 0}, r, false);
    // The sides start where the two halves of the base circle meet, at x = -r and x = r.
    s.Line({{-r, 0, 0}, {0, 0, v}, {r, 0, 0}});
    s.Dim({0, 0, 0}, {0, 0, v});
    s.Line({{0, 0, 0}, {r, 0, 0}});
    s.Label({r / 2, 0, 0}, "r", 0, 10);
    s.Label({0, 0, v / 2}, "v", -9, 0);
    s.Label({r, 0, 0}, "α", -22, -8);
    // Moved left and up from the end of the radius, into the angle between the radius and the
    // side.
    return s;
}

TSketch KomolyJehlan()
{
    const double a = 4, b = 3, x = 2, y = 1.5, v = 2.4;
    // The margins that centre the top face over the base: (4 - 2) / 2 = 1 and (3 - 1.5) / 2 =
    // 0.75.
    const double x0 = (a - x) / 2, y0 = (b - y) / 2;
    TSketch s;
    s.Base(a, b);
    s.Line({{x0, y0 + y, v}, {x0, y0, v}, {x0 + x, y0, v}, {x0 + x, y0 + y, v}, {x0, y0 + y, v}});
    s.Line({{0, 0, 0}, {x0, y0, v}});
    s.Line({{a, 0, 0}, {x0 + x, y0, v}});
    s.Line({{a, b, 0}, {x0 + x, y0 + y, v}});
    // Of the four slanting edges only the far left one lies behind the body.
    s.Line({{0, b, 0}, {x0, y0 + y, v}}, true);
    s.Dim({a / 2, b / 2, 0}, {a / 2, b / 2, v});
    s.Label({a / 2, 0, 0}, "a", 0, 12);
    s.Label({a, b / 2, 0}, "b", 12, 8);
    s.Label({a / 2, y0, v}, "x", 0, 10);
    s.Label({x0 + x, y0 + y / 2, v}, "y", 9, 6);
    s.Label({a / 2, b / 2, v / 2}, "v", -9, 0);
    return s;
}

TSketch KomolyKuzel()
{
    const double r1 = 2, r2 = 1.1, v = 2.6;
    TSketch s;
    s.Circle({0, 0, 0}, r1, false);
    s.Circle({0, 0, v}, r2, true);
    // The sides join the matching ends of both circles, whose centres share one vertical axis.
    s.Line({{-r1, 0, 0}, {-r2, 0, v}});
    s.Line({{r1, 0, 0}, {r2, 0, v}});
    s.Line({{0, 0, 0}, {r1, 0, 0}});
    s.Line({{0, 0, v}, {r2, 0, v}});
    s.Dim({0, 0, 0}, {0, 0, v});
    s.Label({r1 / 2, 0, 0}, "r1", 0, 10);
    s.Label({r2 / 2, 0, v}, "r2", 0, -9);
    s.Label({0, 0, v / 2}, "v", -9, 0);
    return s;
}

TSketch KulovaUsec()
{
    const double R = 2.5, v = 1.3;
    // The radius of the cut, from ρ² = R² - (R - v)² = v(2R - v): 1.3 * 3.7 = 4.81, so ρ is about
    // 2.19.
    const double rho = std::sqrt(v * (2 * R - v));
    // The angle at which the sphere's outline crosses the plane of the cut: asin(1.2 / 2.5) is
    // about 28.7 degrees, and the arc runs from there to 151.3.
    const double from = std::asin((R - v) / R) * 180 / kPi;
    TSketch s;
    s.Circle({0, 0, 0}, rho, false);
    // The sphere's centre lies R - v below the cut, which puts the cut at z = 0 and the top of the
    // cap at z = v.
    s.Arc({0, 0, v - R}, R, from, 180 - from);
    s.Line({{0, 0, 0}, {rho, 0, 0}});
    s.Dim({0, 0, 0}, {0, 0, v});
    s.Label({rho / 2, 0, 0}, "ρ", 0, 10);
    s.Label({0, 0, v / 2}, "v", -9, 0);
    return s;
}

TSketch KulovaVrstva()
{
    const double R = 2.5, low = -1.4, high = 0.8;
    // The heights are measured from the sphere's centre, so each cut has the radius √(R² - z²):
    // about 2.07 at -1.4 and 2.37 at 0.8.
    const double rho1 = std::sqrt(R * R - low * low), rho2 = std::sqrt(R * R - high * high);
    // asin gives the angles on the right side, about -34.1 and 18.7 degrees; the left arc takes
    // them from 180, which makes 161.3 to 214.1.
    const double from = std::asin(low / R) * 180 / kPi, to = std::asin(high / R) * 180 / kPi;
    TSketch s;
    s.Circle({0, 0, low}, rho1, false);
    s.Circle({0, 0, high}, rho2, true);
    s.Arc({0, 0, 0}, R, from, to);
    s.Arc({0, 0, 0}, R, 180 - to, 180 - from);
    s.Line({{0, 0, low}, {rho1, 0, low}});
    s.Line({{0, 0, high}, {rho2, 0, high}});
    s.Dim({0, 0, low}, {0, 0, high});
    s.Label({rho1 / 2, 0, low}, "ρ1", 0, 10);
    s.Label({rho2 / 2, 0, high}, "ρ2", 0, -9);
    s.Label({0, 0, (low + high) / 2}, "v", -9, 0);
    return s;
}

// Roofs show their gable, or their width, at the front: the width b along x, the length a
// into the depth.

// A saddle roof b wide, a long and v high.
void Saddle(TSketch &s, double a, double b, double v)
{
    // The outline goes round the roof by way of the far gable and leaves out the far bottom edge,
    // which is added below as hidden.
    s.Line({{0, a, 0}, {0, 0, 0}, {b, 0, 0}, {b, a, 0}, {b / 2, a, v}, {0, a, 0}});
    s.Line({{0, 0, 0}, {b / 2, 0, v}, {b, 0, 0}});
    s.Line({{b / 2, 0, v}, {b / 2, a, v}});
    s.Line({{0, a, 0}, {b, a, 0}}, true);
}

TSketch Sedlo()
{
    const double a = 4, b = 3.4, v = 2.2;
    TSketch s;
    Saddle(s, a, b, v);
    // The height is drawn in the plane of the front gable, below the near end of the ridge.
    s.Dim({b / 2, 0, 0}, {b / 2, 0, v});
    s.Label({b / 2, 0, 0}, "b", 0, 12);
    s.Label({b, a / 2, 0}, "a", 12, 8);
    s.Label({b / 2, 0, v / 2}, "v", 9, 0);
    s.Label({0, 0, 0}, "α", 18, -7);
    return s;
}

TSketch Pult()
{
    const double a = 4, b = 3.4, v = 2.2;
    TSketch s;
    // The front triangle: the slope rises from the eaves at x = 0 to the upright wall at x = b.
    s.Line({{0, a, 0}, {0, 0, 0}, {b, 0, 0}, {b, 0, v}, {0, 0, 0}});
    s.Line({{b, 0, 0}, {b, a, 0}, {b, a, v}, {b, 0, v}});
    s.Line({{0, a, 0}, {b, a, v}});
    s.Line({{0, a, 0}, {b, a, 0}}, true);
    s.Label({b / 2, 0, 0}, "b", 0, 12);
    s.Label({b, a / 2, 0}, "a", 12, 8);
    s.Label({b, 0, v / 2}, "v", 9, 0);
    s.Label({0, 0, 0}, "α", 20, -6);
    return s;
}

// A hip roof over b × a (from x0, y0, at height z), its ridge h long at height z + v.
void Hip(TSketch &s, double a, double b, double v, double h, double x0 = 0, double y0 = 0, double z = 0,
         bool base = true)
{
    // The ridge is centred in the length, with (a - h) / 2 left at each end: a 4.4 and h 2 put its
    // ends at 1.2 and 3.2. h must not exceed a, or the ends would change places.
    const P3 front{x0 + b / 2, y0 + (a - h) / 2, z + v}, back{x0 + b / 2, y0 + (a + h) / 2, z + v};
    // Left out when the roof sits on a body whose upper edges are already drawn, as in Polovalba.
    if (base)
        s.Base(b, a, z, x0, y0);
    s.Line({{x0, y0, z}, front, {x0 + b, y0, z}});
    s.Line({{x0, y0 + a, z}, back, {x0 + b, y0 + a, z}});
    s.Line({front, back});
}

TSketch Valba()
{
    const double a = 4.4, b = 3.4, v = 2, h = 2;
    TSketch s;
    Hip(s, a, b, v, h);
    s.Dim({b / 2, (a - h) / 2, 0}, {b / 2, (a - h) / 2, v});
    s.Label({b / 2, 0, 0}, "b", 0, 12);
    s.Label({b, a / 2, 0}, "a", 12, 8);
    s.Label({b / 2, a / 2, v}, "h", 9, -6);
    s.Label({b / 2, (a - h) / 2, v / 2}, "v", -9, 0);
    return s;
}

TSketch Polovalba()
{
    const double l = 4.4, a = 4, b = 2.6, x = 1.3, v = 2.8, h = 2.4;
    // The upper edges are set in equally on both sides: (4 - 2.6) / 2 = 0.7.
    const double x0 = (a - b) / 2;
    TSketch s;
    // the lower part: walls leaning in from a to b over the height x
    s.Line({{0, l, 0}, {0, 0, 0}, {a, 0, 0}, {a, l, 0}, {x0 + b, l, x}});
    s.Line({{0, 0, 0}, {x0, 0, x}, {x0 + b, 0, x}, {a, 0, 0}});
    s.Line({{x0 + b, 0, x}, {x0 + b, l, x}, {x0, l, x}, {x0, 0, x}});
    s.Line({{0, l, 0}, {x0, l, x}});
    s.Line({{0, l, 0}, {a, l, 0}}, true);
    // v is the height of the whole roof, so the hip gets what is left above the walls, 2.8 - 1.3 =
    // 1.5, and its ridge ends at z = v.
    Hip(s, l, b, v - x, h, x0, 0, x, false);
    // The partial and the total height stand side by side, left of the body, so that neither
    // covers the other.
    s.Dim({-0.6, 0, 0}, {-0.6, 0, x});
    s.Dim({-1.2, 0, 0}, {-1.2, 0, v});
    s.Label({a / 2, 0, 0}, "a", 0, 12);
    s.Label({a, l / 2, 0}, "l", 12, 8);
    s.Label({a / 2, 0, x}, "b", 0, 9);
    s.Label({a / 2, l / 2, v}, "h", 9, -6);
    s.Label({-0.6, 0, x / 2}, "x", -8, 0);
    s.Label({-1.2, 0, v / 2}, "v", -8, 0);
    return s;
}

TSketch Mansard()
{
    const double a = 4, b = 4, x = 2.6, v1 = 1.5, v2 = 1;
    const double x0 = (b - x) / 2;
    // The front cross-section from the left eaves over the ridge to the right eaves: steep up to
    // v1, then flatter by v2. The break lies (4 - 2.6) / 2 = 0.7 in from the eaves.
    const P3 profile[] = {{0, 0, 0}, {x0, 0, v1}, {b / 2, 0, v1 + v2}, {x0 + x, 0, v1}, {b, 0, 0}};
    TSketch s;
    s.Line({profile[0], profile[1], profile[2], profile[3], profile[4], profile[0]});
    // Every corner of the section is drawn out along the length, which gives the eaves, the breaks
    // and the ridge at once.
    for (const P3 &p : profile)
        s.Line({p, {p.X, a, p.Z}});
    s.Line({{0, a, 0}, {x0, a, v1}, {b / 2, a, v1 + v2}, {x0 + x, a, v1}, {b, a, 0}});
    s.Line({{0, a, 0}, {b, a, 0}}, true);
    s.Dim({x0, 0, v1}, {x0 + x, 0, v1});
    s.Dim({-0.7, 0, 0}, {-0.7, 0, v1});
    s.Dim({-0.7, 0, v1}, {-0.7, 0, v1 + v2});
    s.Label({b / 2, 0, 0}, "b", 0, 12);
    s.Label({b, a / 2, 0}, "a", 12, 8);
    s.Label({b / 2, 0, v1}, "x", 0, 9);
    s.Label({-0.7, 0, v1 / 2}, "v1", -11, 0);
    s.Label({-0.7, 0, v1 + v2 / 2}, "v2", -11, 0);
    return s;
}

// A main saddle roof a long, b wide and v high along x, and a wing of it x long and y wide
// towards the viewer whose ridge, h high, runs into the main roof.
TSketch TwoSaddles(bool ownHeight)
{
    const double a = 5, b = 3, v = 2, x = 2.4, y = 2.2, h = ownHeight ? 1.4 : v;
    // meet is the depth at which the main slope reaches the height h, where the wing's ridge ends:
    // 1.4 / 2 * 1.5 = 1.05. With h equal to v it is 1.5, the main ridge itself.
    const double c = a / 2, meet = h / v * b / 2;
    TSketch s;
    // The front eaves are interrupted where the wing joins, from 2.5 - 1.1 = 1.4 to 2.5 + 1.1 =
    // 3.6.
    s.Line({{0, 0, 0}, {c - y / 2, 0, 0}});
    s.Line({{c + y / 2, 0, 0}, {a, 0, 0}, {a, b, 0}, {a, b / 2, v}, {a, 0, 0}});
    s.Line({{0, 0, 0}, {0, b / 2, v}, {a, b / 2, v}});
    s.Line({{0, b / 2, v}, {0, b, 0}, {a, b, 0}});
    s.Line({{0, 0, 0}, {0, b, 0}}, true);
    // the wing
    s.Line({{c - y / 2, 0, 0}, {c - y / 2, -x, 0}, {c, -x, h}, {c + y / 2, -x, 0}, {c + y / 2, 0, 0}});
    s.Line({{c - y / 2, -x, 0}, {c + y / 2, -x, 0}});
    s.Line({{c, -x, h}, {c, meet, h}});
    // The valleys, where the wing's slopes cut the main one.
    s.Line({{c - y / 2, 0, 0}, {c, meet, h}, {c + y / 2, 0, 0}});
    s.Dim({a, b / 2, 0}, {a, b / 2, v});
    // Placed at a quarter of the length rather than the middle, where the wing's ridge may reach
    // the main one.
    s.Label({c / 2, b / 2, v}, "a", 0, -9);
    s.Label({a, b * 0.75, 0}, "b", 12, 8);
    s.Label({a, b / 2, v / 2}, "v", 9, 0);
    s.Label({c + y / 2, -x / 2, 0}, "x", 10, 6);
    s.Label({c, -x, 0}, "y", 0, 12);
    if (ownHeight) {
        s.Dim({c, -x, 0}, {c, -x, h});
        s.Label({c, -x, h / 2}, "h", -9, 0);
    }
    return s;
}

// Names are compared exactly, case included. One builder may serve several names, as Jehlan does,
// and the lambdas supply the argument of TwoSaddles.
const struct {
    const char *Picture;
    std::function<TSketch()> Make;
} kSketches[] = {
    {"HRANOL.BMP", Hranol},
    {"KOULE.BMP", Koule},
    {"VALEC.BMP", Valec},
    {"JEHLAN.BMP", Jehlan},
    {"KUZEL.BMP", Kuzel},
    {"KJEHLAN.BMP", KomolyJehlan},
    {"KKUZEL.BMP", KomolyKuzel},
    {"KUSEC.BMP", KulovaUsec},
    {"KVRSTVA.BMP", KulovaVrstva},
    {"SEDLO.BMP", Sedlo},
    {"SEDLO_POL.BMP", Polovalba},
    {"MANSARD.BMP", Mansard},
    {"VALBA.BMP", Valba},
    {"STAN.BMP", Jehlan},
    {"PULT.BMP", Pult},
    {"2SEDLA.BMP", [] { return TwoSaddles(false); }},
    {"2SEDLA+.BMP", [] { return TwoSaddles(true); }},
};

}  // namespace

// Returns a null pixmap for an unknown or null name and for an empty size, so the caller has to be
// ready for one.
QPixmap SolidPicture(const char *pictureName, QSize size)
{
    const auto *entry = std::find_if(std::begin(kSketches), std::end(kSketches), [pictureName](const auto &k) {
        return pictureName && std::strcmp(k.Picture, pictureName) == 0;
    });
    if (entry == std::end(kSketches) || size.isEmpty())
        return QPixmap();
    const TSketch sketch = entry->Make();
    // fit the drawing into the picture, room kept for the labels
    QRectF bounds;
    // The tiny size matters: uniting rectangles in Qt skips one whose width and height are both
    // zero, so bare points would not count.
    for (const auto *lines : {&sketch.Lines, &sketch.Dims})
        for (const TLine &l : *lines)
            for (const P3 &p : l.Points)
                bounds |= QRectF(Project(p), QSizeF(1e-9, 1e-9));
    for (const TLabel &l : sketch.Labels)
        bounds |= QRectF(Project(l.At), QSizeF(1e-9, 1e-9));
    // Pixels kept free on every side, since the bounds cover the labels' points but not their
    // offsets or text.
    constexpr double margin = 26;
    // The smaller ratio keeps the proportions and fits both ways: 300 × 200 pixels and bounds of 4
    // × 2 give min(248 / 4, 148 / 2) = 62 pixels per unit.
    const double scale = std::min((size.width() - 2 * margin) / bounds.width(), (size.height() - 2 * margin) / bounds.height());
    // Puts the centre of the bounds in the centre of the picture; it is in pixels, so it is added
    // after scaling.
    const QPointF shift = QPointF(size.width(), size.height()) / 2 - bounds.center() * scale;
    const auto at = [scale, shift](const P3 &p) { return Project(p) * scale + shift; };

    QPixmap pixmap(size);
    pixmap.fill(Qt::white);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const auto draw = [&](const std::vector<TLine> &lines, const QPen &solid, const QPen &hidden) {
        for (const TLine &l : lines) {
            QPainterPath path(at(l.Points.front()));
            for (size_t i = 1; i < l.Points.size(); ++i)
                path.lineTo(at(l.Points[i]));
            painter.setPen(l.Hidden ? hidden : solid);
            painter.drawPath(path);
        }
    };
    // The order sets what lies on top: body lines first, then dimensions, then labels.
    draw(sketch.Lines, QPen(Qt::black, 1.6), QPen(QColor(110, 110, 110), 1, Qt::DashLine));
    // The solid pen is a mere placeholder here, because Dim marks its lines as hidden and they
    // take the dotted one.
    draw(sketch.Dims, QPen(), QPen(QColor(0, 90, 170), 1, Qt::DotLine));
    QFont font = painter.font();
    font.setItalic(true);
    font.setPointSizeF(10);
    painter.setFont(font);
    painter.setPen(QColor(0, 70, 150));
    for (const TLabel &label : sketch.Labels) {
        // The text is centred in a 30 × 18 pixel box around the shifted point, so offsets are
        // measured to the middle of the label.
        const QPointF c = at(label.At) + label.Offset;
        painter.drawText(QRectF(c.x() - 15, c.y() - 9, 30, 18), Qt::AlignCenter, label.Text);
    }
    return pixmap;
}
