#pragma once
// The sysop's copy of the caller's screen: the bytes sent to the caller
// (plain text, ANSI sequences, AVATAR codes) painted into the PC text screen
// inside a window. Its cursor and attribute are also the kit's record of
// the caller's cursor and colours.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/video_memory.h"
#include "term/screen_window.h"

namespace dw {

class LocalScreen {
public:
    // Active ^V^Y repeats at once, the outermost included; a deeper one is
    // parsed and dropped.
    static constexpr int kMaxRepeatDepth = 8;
    // Pattern bytes that one outermost ^V^Y may feed, nested ones included,
    // and the glyphs of a ^Y inside it; a single 255 x 255 repeat (65025)
    // fits whole.
    static constexpr std::size_t kMaxRepeatExpansion = 131072;
    // Cells that scrolls, clears and fills inside one outermost ^V^Y may
    // touch (a cleared 80 x 25 screen is 2000): room for the 813 scrolls of
    // a single 255 x 255 repeat of glyphs on a whole screen, 1.6 million.
    static constexpr std::size_t kMaxRepeatCells = std::size_t{1} << 21;
    // What one outermost ^V^Y may spend. Smaller limits cut every repeat
    // sooner, which a fuzzer uses to try more inputs in its time.
    struct RepeatLimits {
        std::size_t bytes = kMaxRepeatExpansion;
        std::size_t cells = kMaxRepeatCells;
    };
    static constexpr std::size_t kMaxPattern = 255;

    explicit LocalScreen(VideoMemory& video);

    // Attribute 7, no sequence in progress, then initWindow.
    void reset(int screenRows, bool avatarLocal);
    void setRepeatLimits(RepeatLimits limits) { repeatLimits_ = limits; }
    // Window columns 1..80, rows 1..screenRows (at most 25); cursor and saved
    // position at its top left.
    void initWindow(int screenRows);
    // Interprets every byte, then places the hardware cursor once.
    void show(std::string_view bytes);
    void interpretByte(std::uint8_t byte);
    // Blanks the window in the current attribute and homes the cursor.
    void clearWindow();
    // Puts the cursor and the attribute back as they were, limited to the
    // window; no sequence is in progress afterwards.
    void placeCursor(int row, int column, std::uint8_t attribute);

    int cursorRow() const { return cursorRow_; }
    int cursorColumn() const { return cursorColumn_; }
    std::uint8_t currentAttribute() const { return attribute_; }
    int windowLeft() const { return window_.left(); }
    int windowTop() const { return window_.top(); }
    int windowRight() const { return window_.right(); }
    int windowBottom() const { return window_.bottom(); }
    bool avatarLocal() const { return avatarLocal_; }
    void setAvatarLocal(bool on) { avatarLocal_ = on; }

private:
    enum class ParseState : std::uint8_t {
        Normal,           // outside any sequence
        Escape,           // after ESC, waiting for "["
        Csi,              // after ESC[, reading parameters up to the final byte
        CsiPrivate,       // after ESC[? (or < = >): swallowed up to its final byte
        MusicStart,       // after an "M" inside ESC[: "F" starts a music string
        Music,            // inside a music string, until ^N or ESC
        AvatarCommand,    // after ^V, waiting for the command byte
        AvatarArguments,  // collecting the fixed arguments of a ^V command or ^Y
        RepeatLength,     // ^V^Y: waiting for the pattern length
        RepeatPattern,    // ^V^Y: collecting the pattern
        RepeatCount,      // ^V^Y: waiting for the repeat count
    };

    // One AVATAR command: its code, how many argument bytes follow, what it does.
    struct AvatarCommand {
        std::uint8_t code;
        std::uint8_t argumentCount;
        void (LocalScreen::*run)();
    };
    // The numbers of an ESC[ sequence, as many as were stored; an empty
    // parameter is stored as 0.
    struct CsiParameters {
        const int* values;
        int count;
        // As a count or position: missing, empty or 0 means 1.
        int countAt(int index) const { return index < count && values[index] != 0 ? values[index] : 1; }
    };
    static constexpr std::size_t kMaxArguments = 5;
    static constexpr int kCsiStored = 10;

    static const AvatarCommand* findAvatarCommand(std::uint8_t code);

    // The fast path's copy of the cursor, the attribute and the cursor's row.
    struct Pen {
        int row;
        int column;
        std::uint8_t attribute;
        Cell* rowCells;
    };
    // Where an ESC[ read by the fast path ended; done false when the byte
    // machine goes on from there.
    struct CsiEnd {
        std::size_t at;
        bool done;
    };
    std::size_t fastRun(const std::uint8_t* bytes, std::size_t at, std::size_t size);
    Pen penFromMembers();
    void penToMembers(const Pen& pen);
    // The bytes from at that colouredRuns may read, which must be in the chunk.
    static constexpr std::size_t kColouredRunsReach = 64;
    std::size_t colouredRuns(Pen& pen, const std::uint8_t* bytes, std::size_t at, std::size_t size);
    std::size_t paintText(Pen& pen, const std::uint8_t* bytes, std::size_t at, std::size_t size);
    void wrap(Pen& pen);
    CsiEnd readCsi(Pen& pen, const std::uint8_t* bytes, std::size_t at, std::size_t size);
    std::size_t privateRun(const std::uint8_t* bytes, std::size_t at, std::size_t size);
    void learnSgr(const std::uint8_t* parameters, std::size_t length);
    void beginCsi();
    void ordinaryByte(std::uint8_t byte);
    void csiByte(std::uint8_t byte);
    void csiPrivateByte(std::uint8_t byte);
    void musicByte(std::uint8_t byte);
    void avatarCommandByte(std::uint8_t byte);
    void avatarArgumentByte(std::uint8_t byte);
    void repeatByte(std::uint8_t byte);

    void storeCsiParameter();
    bool runCsiCommand(std::uint8_t finalByte, CsiParameters parameters);

    // ESC[ commands by their final byte; ED and EL are clearWindow and
    // clearToEndOfLine.
    void cursorPosition(CsiParameters parameters);
    void cursorUpBy(CsiParameters parameters);
    void cursorDownBy(CsiParameters parameters);
    void cursorForwardBy(CsiParameters parameters);
    void cursorBackBy(CsiParameters parameters);
    void saveCursor();
    void restoreCursor();
    void selectGraphicRendition(CsiParameters parameters);

    void printGlyph(std::uint8_t character);
    void advance();
    void newLine();
    // Limited to the window.
    void moveCursorTo(int row, int column);

    // AVATAR commands; arguments are in arguments_.
    void setAttribute();
    void blinkOn();
    void cursorUp();
    void cursorDown();
    void cursorLeft();
    void cursorRight();
    void clearToEndOfLine();
    void moveCursor();
    void insertModeOn();
    void scrollAreaUp();
    void scrollAreaDown();
    void scrollAreaBy(ScrollDirection direction);
    void clearArea();
    void fillArea();
    // Rows cursor..cursor+lines and columns cursor..cursor+columns, both
    // ends included, cut at the window: what ^V^L clears and ^V^M fills.
    ScreenArea areaFromCursor(int lines, int columns) const;
    void deleteCharacter();
    void startPatternRepeat();
    void repeatCharacter();
    // Inside a ^V^Y repeat, a ^Y's glyphs count like bytes fed, and the cells
    // a scroll, clear or fill touches count against the cell budget: inside
    // nested repeats they multiply the work far beyond the bytes themselves.
    // Here, so that every line feed's scroll charges without a call.
    void chargeRepeatBytes(std::size_t count) {
        if (repeatDepth_ > 0) repeatBudget_ -= std::min(count, repeatBudget_);
    }
    void chargeRepeatCells(std::size_t cells) {
        if (repeatDepth_ > 0) repeatCells_ -= std::min(cells, repeatCells_);
    }
    void runPatternRepeat(std::uint8_t count);

    VideoMemory& video_;
    ScreenWindow window_;
    int cursorRow_ = 1;
    int cursorColumn_ = 1;
    int savedRow_ = 1;
    int savedColumn_ = 1;
    std::uint8_t attribute_ = 7;
    bool avatarLocal_ = false;
    bool insertMode_ = false;

    ParseState state_ = ParseState::Normal;
    std::array<int, kCsiStored> csiParams_{};
    int csiCount_ = 0;
    int csiValue_ = 0;
    bool csiStarted_ = false;  // a digit or ';' was read since ESC[

    const AvatarCommand* command_ = nullptr;
    std::array<std::uint8_t, kMaxArguments> arguments_{};
    std::size_t argumentsHeld_ = 0;
    std::array<std::uint8_t, kMaxPattern> pattern_{};
    std::size_t patternLength_ = 0;

    // SGR sequences the fast path has read, each under its key
    // (local_screen::SgrKey): what the whole sequence does to the attribute,
    // in every byte, so that the fast path can keep it in every byte.
    struct LearntSgr {
        std::uint64_t key = ~std::uint64_t{0};  // eight bytes of 255 are no key
        std::uint64_t keep = ~std::uint64_t{0};
        std::uint64_t set = 0;
    };
    static constexpr int kLearntSgrBits = 8;
    static std::size_t learntSlot(std::uint64_t key) { return (key * 0x9E3779B97F4A7C15u) >> (64 - kLearntSgrBits); }
    std::array<LearntSgr, std::size_t{1} << kLearntSgrBits> learntSgr_{};

    int repeatDepth_ = 0;
    RepeatLimits repeatLimits_;
    std::size_t repeatBudget_ = 0;
    std::size_t repeatCells_ = 0;
};

}  // namespace dw
