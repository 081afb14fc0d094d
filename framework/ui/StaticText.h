/*
 * Declares a label whose look is set by write-only properties; only the text can be read back.
 */
#pragma once

#include "ui/Control.h"

// A label.
class StaticText : public Control {
public:
    StaticText();
    ~StaticText() override;
    enum { AlignDefault = 0, AlignLeft = 1, AlignCenter = 2, AlignRight = 3 };
    std::string Text() const;
    void Text(const std::string& text);
    void TextAlign(int32_t align);
    void TextColor(Color c);
    void MultiLine(bool on);

protected:
    void Attach() override;
};
