#include "MessageLayout.h"

#include <algorithm>

#include <stb_easy_font.h>

namespace {

const std::string kEllipsis = "...";

// The longest start of `word` that, with "...", fits `maxWidth`.
std::string cutToFit(const std::string& word, int maxWidth) {
    std::size_t keep = word.size();
    // Characters of the font are at most a few pixels wide, so the loop starts near the
    // answer instead of measuring a name of thousands of characters again and again.
    keep = std::min<std::size_t>(keep, static_cast<std::size_t>(std::max(maxWidth, 0)));
    while (keep > 0 && messageTextWidth(word.substr(0, keep) + kEllipsis) > maxWidth)
        --keep;
    return word.substr(0, keep) + kEllipsis;
}

// One line of the text (no line breaks in it) wrapped into `out`.
void wrapLine(const std::string& line, int maxWidth, std::vector<std::string>& out) {
    std::string current;
    std::size_t at = 0;
    do {
        std::size_t end = line.find(' ', at);
        if (end == std::string::npos)
            end = line.size();
        std::string word = line.substr(at, end - at);
        at = end + 1;
        if (messageTextWidth(word) > maxWidth)
            word = cutToFit(word, maxWidth);
        const std::string joined = current.empty() ? word : current + " " + word;
        if (current.empty() || messageTextWidth(joined) <= maxWidth) {
            current = joined;
        } else {
            out.push_back(current);
            current = word;
        }
    } while (at <= line.size());
    out.push_back(current);
}

} // namespace

std::string drawableMessageText(const std::string& text) {
    std::string shown = text;
    for (char& c : shown)
        if (c != '\n' && (c < ' ' || c > '~'))
            c = '?';
    return shown;
}

int messageTextWidth(const std::string& line) {
    std::string shown = drawableMessageText(line);
    return stb_easy_font_width(shown.data()) * kMessageScale;
}

int messageTextQuads(const std::string& text, std::vector<char>& vertices) {
    std::string shown = drawableMessageText(text);
    // Each character is at most a few dozen quads of 64 bytes.
    vertices.assign(shown.size() * 300 + 1000, 0);
    return stb_easy_font_print(0, 0, shown.data(), nullptr, vertices.data(),
                               static_cast<int>(vertices.size()));
}

int messageLineHeight() {
    return stb_easy_font_height(const_cast<char*>("A")) * kMessageScale;
}

MessageLayout layoutMessage(const std::string& anyText, int screenWidth, int screenHeight) {
    const std::string text = drawableMessageText(anyText);
    const int maxWidth = std::max(kMessageMinWidth, std::min(screenWidth, kMessageMaxWidth));
    const int maxTextWidth = maxWidth - 2 * kMessageMargin;
    const int chrome = kMessageButtonHeight + 3 * kMessageMargin;
    // Room for the title bar and the desktop's panels, which the screen size includes.
    const int usableHeight = screenHeight - 96;
    const std::size_t maxLines =
        static_cast<std::size_t>(std::max(1, (usableHeight - chrome) / messageLineHeight()));

    MessageLayout layout;
    std::size_t at = 0;
    bool cut = false;
    while (at <= text.size()) {
        if (layout.lines.size() > maxLines) {
            cut = true;
            break;
        }
        std::size_t end = text.find('\n', at);
        if (end == std::string::npos)
            end = text.size();
        wrapLine(text.substr(at, end - at), maxTextWidth, layout.lines);
        at = end + 1;
    }
    if (layout.lines.size() > maxLines) {
        layout.lines.resize(maxLines);
        cut = true;
    }
    if (cut) {
        std::string& last = layout.lines.back();
        const bool endsCut =
            last.size() >= kEllipsis.size() &&
            last.compare(last.size() - kEllipsis.size(), std::string::npos, kEllipsis) == 0;
        if (endsCut)
            ; // already shows that something is missing
        else if (messageTextWidth(last + kEllipsis) > maxTextWidth)
            last = cutToFit(last, maxTextWidth);
        else
            last += kEllipsis;
    }

    int textWidth = 0;
    for (const std::string& line : layout.lines)
        textWidth = std::max(textWidth, messageTextWidth(line));
    const int textHeight = static_cast<int>(layout.lines.size()) * messageLineHeight();
    layout.width = std::clamp(textWidth + 2 * kMessageMargin, kMessageMinWidth, maxWidth);
    layout.height = textHeight + chrome;
    layout.buttonX = (layout.width - kMessageButtonWidth) / 2;
    layout.buttonY = layout.height - kMessageMargin - kMessageButtonHeight;
    return layout;
}
