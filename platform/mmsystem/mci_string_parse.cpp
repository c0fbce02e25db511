// The reader of command strings: words, then a table of the keywords each command takes.
#include "mmsystem/mci_string_parse.h"

#include <cstring>
#include <vector>

#include "kernel/ansi_case.h"

namespace zq::mm {
namespace {

struct Word {
    std::string text;
    bool quoted = false;
};

MCIERROR SplitWords(std::string_view text, std::vector<Word>& words) {
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] == ' ' || text[i] == '\t' || text[i] == '\r' || text[i] == '\n') {
            ++i;
            continue;
        }
        Word w;
        if (text[i] == '"') {
            size_t close = text.find('"', i + 1);
            if (close == std::string_view::npos) return MCIERR_NO_CLOSING_QUOTE;
            w.text = std::string(text.substr(i + 1, close - i - 1));
            w.quoted = true;
            i = close + 1;
        } else {
            size_t end = text.find_first_of(" \t\r\n", i);
            if (end == std::string_view::npos) end = text.size();
            w.text = std::string(text.substr(i, end - i));
            i = end;
        }
        words.push_back(std::move(w));
    }
    return 0;
}

// The words of a phrase ("time format") match the next words, unquoted, without regard to case.
size_t MatchPhrase(const std::vector<Word>& words, size_t at, std::string_view phrase) {
    size_t n = 0;
    while (!phrase.empty()) {
        size_t blank = phrase.find(' ');
        std::string_view part = phrase.substr(0, blank);
        if (at + n >= words.size() || words[at + n].quoted || !kernel::AnsiEqualNoCase(words[at + n].text, part))
            return 0;
        ++n;
        phrase = blank == std::string_view::npos ? std::string_view() : phrase.substr(blank + 1);
    }
    return n;
}

enum class Kind { Flag, Integer, Text, Item, TimeFormat, SeekTo, Port };

struct Keyword {
    const char* phrase;
    Kind kind;
    DWORD flag;
    DWORD value = 0;                              // Item: the item's number
    DWORD MciStringCommand::*number = nullptr;    // Integer, TimeFormat
    std::string MciStringCommand::*text = nullptr;  // Text
};

struct Verb {
    const char* name;
    UINT message;
    std::vector<Keyword> keywords;
};

const std::vector<Verb>& Verbs() {
    using C = MciStringCommand;
    static const std::vector<Verb> verbs{
        {"open", MCI_OPEN,
         {{"type", Kind::Text, MCI_OPEN_TYPE, 0, nullptr, &C::type},
          {"alias", Kind::Text, MCI_OPEN_ALIAS, 0, nullptr, &C::alias},
          {"shareable", Kind::Flag, MCI_OPEN_SHAREABLE},
          {"buffer", Kind::Integer, MCI_WAVE_OPEN_BUFFER, 0, &C::bufferSeconds}}},
        {"close", MCI_CLOSE, {}},
        {"play", MCI_PLAY,
         {{"from", Kind::Integer, MCI_FROM, 0, &C::from}, {"to", Kind::Integer, MCI_TO, 0, &C::to}}},
        {"seek", MCI_SEEK, {{"to", Kind::SeekTo, 0, 0, &C::to}}},
        {"stop", MCI_STOP, {}},
        {"pause", MCI_PAUSE, {}},
        {"resume", MCI_RESUME, {}},
        {"set", MCI_SET,
         {{"time format", Kind::TimeFormat, MCI_SET_TIME_FORMAT, 0, &C::timeFormat},
          {"port", Kind::Port, MCI_SEQ_SET_PORT, 0, &C::port}}},
        {"status", MCI_STATUS,
         {{"length", Kind::Item, MCI_STATUS_ITEM, MCI_STATUS_LENGTH},
          {"position", Kind::Item, MCI_STATUS_ITEM, MCI_STATUS_POSITION},
          {"number of tracks", Kind::Item, MCI_STATUS_ITEM, MCI_STATUS_NUMBER_OF_TRACKS},
          {"mode", Kind::Item, MCI_STATUS_ITEM, MCI_STATUS_MODE},
          {"media present", Kind::Item, MCI_STATUS_ITEM, MCI_STATUS_MEDIA_PRESENT},
          {"time format", Kind::Item, MCI_STATUS_ITEM, MCI_STATUS_TIME_FORMAT},
          {"ready", Kind::Item, MCI_STATUS_ITEM, MCI_STATUS_READY},
          {"current track", Kind::Item, MCI_STATUS_ITEM, MCI_STATUS_CURRENT_TRACK},
          {"format tag", Kind::Item, MCI_STATUS_ITEM, MCI_WAVE_STATUS_FORMATTAG},
          {"channels", Kind::Item, MCI_STATUS_ITEM, MCI_WAVE_STATUS_CHANNELS},
          {"samplespersec", Kind::Item, MCI_STATUS_ITEM, MCI_WAVE_STATUS_SAMPLESPERSEC},
          {"bytespersec", Kind::Item, MCI_STATUS_ITEM, MCI_WAVE_STATUS_AVGBYTESPERSEC},
          {"alignment", Kind::Item, MCI_STATUS_ITEM, MCI_WAVE_STATUS_BLOCKALIGN},
          {"bitspersample", Kind::Item, MCI_STATUS_ITEM, MCI_WAVE_STATUS_BITSPERSAMPLE},
          {"port", Kind::Item, MCI_STATUS_ITEM, MCI_SEQ_STATUS_PORT},
          {"tempo", Kind::Item, MCI_STATUS_ITEM, MCI_SEQ_STATUS_TEMPO},
          {"division type", Kind::Item, MCI_STATUS_ITEM, MCI_SEQ_STATUS_DIVTYPE},
          {"start", Kind::Flag, MCI_STATUS_START},
          {"track", Kind::Integer, MCI_TRACK, 0, &MciStringCommand::track}}},
    };
    return verbs;
}

// Longest names first where one begins another ("smpte 30 drop" before "smpte 30").
struct TimeFormatName {
    const char* phrase;
    DWORD format;
};
constexpr TimeFormatName kTimeFormats[] = {
    {"milliseconds", MCI_FORMAT_MILLISECONDS}, {"ms", MCI_FORMAT_MILLISECONDS}, {"samples", MCI_FORMAT_SAMPLES},
    {"bytes", MCI_FORMAT_BYTES}, {"hms", MCI_FORMAT_HMS}, {"msf", MCI_FORMAT_MSF}, {"frames", MCI_FORMAT_FRAMES},
    {"smpte 24", MCI_FORMAT_SMPTE_24}, {"smpte 25", MCI_FORMAT_SMPTE_25}, {"smpte 30 drop", MCI_FORMAT_SMPTE_30DROP},
    {"smpte 30", MCI_FORMAT_SMPTE_30}, {"tmsf", MCI_FORMAT_TMSF}, {"song pointer", MCI_SEQ_FORMAT_SONGPTR},
};

MCIERROR ParseNumber(const Word& w, DWORD& value) {
    if (w.text.empty() || w.text.size() > 10) return MCIERR_BAD_INTEGER;
    uint64_t v = 0;
    for (char c : w.text) {
        if (c < '0' || c > '9') return MCIERR_BAD_INTEGER;
        v = v * 10 + static_cast<uint64_t>(c - '0');
    }
    if (v > 0xFFFFFFFFu) return MCIERR_BAD_INTEGER;
    value = static_cast<DWORD>(v);
    return 0;
}

// One keyword's value, from words[at] on; `at` moves past what was used.
MCIERROR ReadValue(const Keyword& k, const std::vector<Word>& words, size_t& at, MciStringCommand& c) {
    switch (k.kind) {
    case Kind::Flag:
        c.flags |= k.flag;
        return 0;
    case Kind::Item:
        if (c.flags & MCI_STATUS_ITEM) return MCIERR_FLAGS_NOT_COMPATIBLE;
        c.flags |= MCI_STATUS_ITEM;
        c.item = k.value;
        c.itemWord = k.phrase;
        return 0;
    case Kind::Text:
        if (at >= words.size()) return MCIERR_MISSING_STRING_ARGUMENT;
        c.*k.text = words[at++].text;
        c.flags |= k.flag;
        return 0;
    case Kind::Integer:
        if (at >= words.size()) return MCIERR_MISSING_PARAMETER;
        c.flags |= k.flag;
        return ParseNumber(words[at++], c.*k.number);
    case Kind::TimeFormat:
        if (at >= words.size()) return MCIERR_MISSING_PARAMETER;
        for (const TimeFormatName& f : kTimeFormats)
            if (size_t n = MatchPhrase(words, at, f.phrase)) {
                at += n;
                c.*k.number = f.format;
                c.flags |= k.flag;
                return 0;
            }
        return MCIERR_BAD_TIME_FORMAT;
    case Kind::SeekTo:
        if (at >= words.size()) return MCIERR_MISSING_PARAMETER;
        if (MatchPhrase(words, at, "start")) {
            ++at;
            c.flags |= MCI_SEEK_TO_START;
            return 0;
        }
        if (MatchPhrase(words, at, "end")) {
            ++at;
            c.flags |= MCI_SEEK_TO_END;
            return 0;
        }
        c.flags |= MCI_TO;
        return ParseNumber(words[at++], c.*k.number);
    case Kind::Port:
        if (at >= words.size()) return MCIERR_MISSING_PARAMETER;
        c.flags |= k.flag;
        if (MatchPhrase(words, at, "mapper")) {
            ++at;
            c.*k.number = MCI_SEQ_MAPPER;
            return 0;
        }
        if (MatchPhrase(words, at, "none")) {
            ++at;
            c.*k.number = MCI_SEQ_NONE;
            return 0;
        }
        return ParseNumber(words[at++], c.*k.number);
    }
    return MCIERR_PARSER_INTERNAL;
}

// Flags a keyword sets, to find one given twice.
DWORD FlagsOf(const Keyword& k) {
    return k.kind == Kind::SeekTo ? (MCI_TO | MCI_SEEK_TO_START | MCI_SEEK_TO_END) : k.flag;
}

}  // namespace

MCIERROR ParseMciString(std::string_view text, MciStringCommand& c) {
    c = MciStringCommand{};
    std::vector<Word> words;
    if (MCIERROR err = SplitWords(text, words)) return err;
    if (words.empty()) return MCIERR_MISSING_COMMAND_STRING;
    const Verb* verb = nullptr;
    for (const Verb& v : Verbs())
        if (!words[0].quoted && kernel::AnsiEqualNoCase(words[0].text, v.name)) verb = &v;
    if (!verb) return MCIERR_UNRECOGNIZED_COMMAND;
    c.message = verb->message;
    if (words.size() < 2 || words[1].text.empty()) return MCIERR_MISSING_DEVICE_NAME;
    c.device = words[1].text;

    size_t at = 2;
    while (at < words.size()) {
        if (size_t n = MatchPhrase(words, at, "wait")) {
            if (c.flags & MCI_WAIT) return MCIERR_DUPLICATE_FLAGS;
            c.flags |= MCI_WAIT;
            at += n;
            continue;
        }
        if (size_t n = MatchPhrase(words, at, "notify")) {
            if (c.flags & MCI_NOTIFY) return MCIERR_DUPLICATE_FLAGS;
            c.flags |= MCI_NOTIFY;
            at += n;
            continue;
        }
        const Keyword* found = nullptr;
        size_t used = 0;
        for (const Keyword& k : verb->keywords)
            if (size_t n = MatchPhrase(words, at, k.phrase); n > used) found = &k, used = n;
        if (!found) return MCIERR_UNRECOGNIZED_KEYWORD;
        if (found->kind != Kind::Item && (c.flags & FlagsOf(*found))) return MCIERR_DUPLICATE_FLAGS;
        at += used;
        if (MCIERROR err = ReadValue(*found, words, at, c)) return err;
    }
    return 0;
}

}  // namespace zq::mm
