#pragma once
// A device context with what the information pages draw: icons, fonts by pixel height and
// weight or by points, text and background colours, DrawText, the client rectangle of the
// window drawn into, and the window colour of the system. Coordinates are device pixels with
// the origin at the top left (the text mapping mode). A font is a value; selecting one gives
// back the one selected before, so nothing is left to delete.

#include "platform/Geometry.h"
#include "platform/WinTypes.h"

#include <string>

// DrawText formats.
constexpr UINT DT_EXPANDTABS = 0x0040;
constexpr UINT DT_NOCLIP = 0x0100;
constexpr UINT DT_CALCRECT = 0x0400;

constexpr int COLOR_WINDOW = 5;

constexpr int FW_NORMAL = 400;
constexpr int FW_BOLD = 700;

struct CFontSpec {
    // Cell height in pixels, or 0 for a font given in points.
    int nHeight = 0;
    // Tenths of a point, or 0 for a font given in pixels.
    int nPointSize = 0;
    int nWeight = FW_NORMAL;
    std::string strFaceName;

    // CreateFont with a height, a weight and a face, every other parameter the default.
    static CFontSpec FromPixels(int height, int weight, std::string face) {
        return {height, 0, weight, std::move(face)};
    }
    // CreatePointFont: tenths of a point, normal weight.
    static CFontSpec FromPoints(int tenthsOfPoint, std::string face) {
        return {0, tenthsOfPoint, FW_NORMAL, std::move(face)};
    }

    bool operator==(const CFontSpec&) const = default;
};

class CDC {
public:
    virtual ~CDC() = default;

    virtual COLORREF GetSysColor(int index) const = 0;
    // Each returns the colour set before.
    virtual COLORREF SetBkColor(COLORREF color) = 0;
    virtual COLORREF SetTextColor(COLORREF color) = 0;
    virtual CFontSpec SelectFont(const CFontSpec& font) = 0;
    // The program's icon of that resource id, top left at (x, y).
    virtual void DrawIcon(int x, int y, UINT iconId) = 0;
    // Lines end only at "\n". Returns the text's height; with DT_CALCRECT draws nothing and sets
    // the rectangle's right and bottom to the text's extent. Text cells get the background colour.
    virtual int DrawText(const std::string& text, CRect& rect, UINT format) = 0;
    virtual CRect GetClientRect() const = 0;
};
