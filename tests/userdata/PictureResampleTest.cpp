// Our Lanczos-3 against ImageMagick's Lanczos on a smooth picture and on one with sharp
// edges and text: on average less than one step per channel apart.
#include "PictureOps.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QString>

#include <cmath>
#include <cstdlib>

namespace
{

TDibGraphic FromFile(const char *name)
{
    const QImage image = QImage(QStringLiteral(VALMERO_USERDATA_PICTURES "/") + QLatin1String(name))
                             .convertToFormat(QImage::Format_RGB32);
    TDibGraphic p(image.width(), image.height());
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            p.Colours()[std::size_t(y) * std::size_t(image.width()) + std::size_t(x)] = image.pixel(x, y) & 0xFFFFFF;
    return p;
}

TEST(PictureResampleTest, LanczosStaysWithinOneStepOfImageMagick)
{
    const struct {
        const char *Source, *Reference;
    } cases[] = {{"plasma.png", "plasma_101x76.png"}, {"logo.png", "logo_120x90.png"}};
    for (const auto &c : cases) {
        const TDibGraphic source = FromFile(c.Source), reference = FromFile(c.Reference);
        ASSERT_FALSE(source.IsEmpty()) << c.Source;
        ASSERT_FALSE(reference.IsEmpty()) << c.Reference;
        TDibGraphic ours;
        Resize(source, ours, reference.Width(), reference.Height(), true);
        ASSERT_EQ(ours.Width(), reference.Width());
        ASSERT_EQ(ours.Height(), reference.Height());
        double sum = 0;
        uint32_t worst = 0;
        for (int32_t y = 0; y < ours.Height(); ++y)
            for (int32_t x = 0; x < ours.Width(); ++x)
                for (const int shift : {16, 8, 0}) {
                    const int a = int(ours.Pixel(x, y) >> shift & 0xFF), b = int(reference.Pixel(x, y) >> shift & 0xFF);
                    sum += std::abs(a - b);
                    worst = std::max(worst, uint32_t(std::abs(a - b)));
                }
        const double mean = sum / (3.0 * ours.Width() * ours.Height());
        EXPECT_LT(mean, 1.0) << c.Source << " (largest difference " << worst << ")";
        // a shifted or mirrored sampling grid would still average out on a smooth picture,
        // but not pixel by pixel near the edges
        EXPECT_LE(worst, 16u) << c.Source; // the text edges, where the overshoot clamps
    }
}

} // namespace
