#include "QXChoiceValues.h"

#include <algorithm>
#include <cmath>

uint32_t CheckBitMask(int32_t widthBits, int32_t bitNr)
{
    if (bitNr < 0 || bitNr >= widthBits || bitNr >= 32)
        return 0;
    return uint32_t(1) << bitNr;
}

int32_t CheckTypeWidth(eCheckIntType type)
{
    switch (type) {
    case citByte:
        return 8;
    case citWord:
        return 16;
    case citDword:
        return 32;
    case citBool:
        break;
    }
    return 1;
}

bool ReadCheck(uint32_t value, eCheckIntType type, int32_t bitNr)
{
    if (type == citBool || bitNr < 0)
        return value != 0;
    return (value & CheckBitMask(CheckTypeWidth(type), bitNr)) != 0;
}

uint32_t WriteCheck(uint32_t value, eCheckIntType type, int32_t bitNr, bool checked)
{
    if (type == citBool || bitNr < 0)
        return checked ? 1 : 0;
    const uint32_t mask = CheckBitMask(CheckTypeWidth(type), bitNr);
    return checked ? (value | mask) : (value & ~mask);
}

int64_t SpinIntStep(double step, bool up)
{
    const int64_t size = std::isnan(step) || std::fabs(step) < 0.5 ? 1 : static_cast<int64_t>(step);
    return up ? size : -size;
}

double SpinDoubleStep(double step, bool up)
{
    const double size = std::isnan(step) || std::fabs(step) < 0.005 ? 1 : step;
    return up ? size : -size;
}

int64_t SpinInt(int64_t current, int64_t step, eIntType type, int32_t minValue, int32_t maxValue)
{
    const TQXIntTypeRange range = IntTypeRange(type);
    int64_t value = std::clamp(current + step, range.Min, range.Max);
    if (minValue < maxValue)
        value = std::clamp<int64_t>(value, minValue, maxValue);
    return value;
}

double SpinDouble(double current, double step, double minValue, double maxValue)
{
    double value = current + step;
    if (std::isnan(value))
        return value;
    value = std::clamp(value, -1.79e308, 1.79e308);
    if (minValue < maxValue)
        value = std::clamp(value, minValue, maxValue);
    return value;
}

TQXRadioLayout RadioGroupLayout(int32_t groupWidth, int32_t count, int32_t pitch)
{
    TQXRadioLayout layout{{}, 12 + pitch * count};
    for (int32_t i = 0; i < count; ++i)
        layout.Buttons.push_back({8, 10 + pitch * i, groupWidth - 16, 20});
    return layout;
}

TQXRadioLayout RadioGroupAutoLayout(int32_t groupWidth, const std::vector<int32_t> &heights)
{
    TQXRadioLayout layout{{}, 20};
    int32_t y = 20;
    for (int32_t height : heights) {
        layout.Buttons.push_back({8, y, groupWidth - 16, height});
        y += height + 8;
    }
    layout.GroupHeight = y;
    return layout;
}
