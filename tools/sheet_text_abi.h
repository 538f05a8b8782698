#pragma once

// Between kvirla-render and the module that draws a contact sheet's text:
// plain C types only, so that the tool links nothing of Qt's GUI and loads
// it only for a sheet.

#include <cstdint>

extern "C" {

struct KvirlaSheetText {
    std::uint32_t* pixels; // the sheet, 0xffRRGGBB words row by row
    int width;
    int height;
    int left; // the text's box
    int top;
    int boxWidth;
    int boxHeight;
    int wrapped; // centred both ways and wrapped at words, or left and middle
    std::uint32_t colour;
    const char16_t* text;
    int length;
};

// Makes the program's application object, with Qt's GUI on its offscreen
// platform, where the tool would make one of Qt's core alone.
using KvirlaSheetApplication = void* (*)(int* argc, char** argv);
// Draws one text onto the sheet, antialiased on what is there.
using KvirlaDrawSheetText = void (*)(const KvirlaSheetText* text);
}
