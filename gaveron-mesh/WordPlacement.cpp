#include "WordPlacement.h"

#include <algorithm>
#include <cctype>
#include <limits>
#include <optional>

#include "OutputRules.h"

namespace {

// "cube, cylinder, cone, sphere or torus"
std::string joined(const std::vector<std::string>& items, const char* last) {
    std::string text;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i > 0) text += i + 1 == items.size() ? last : ", ";
        text += items[i];
    }
    return text;
}

// The edit distance of two words, a swap of neighbours counting as one edit (optimal string
// alignment), letters compared without their case.
std::size_t editDistance(const std::string& a, const std::string& b) {
    const auto lower = [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); };
    std::vector<std::vector<std::size_t>> d(a.size() + 1, std::vector<std::size_t>(b.size() + 1));
    for (std::size_t i = 0; i <= a.size(); ++i) d[i][0] = i;
    for (std::size_t j = 0; j <= b.size(); ++j) d[0][j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t change = lower(a[i - 1]) == lower(b[j - 1]) ? 0 : 1;
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + change});
            if (i > 1 && j > 1 && lower(a[i - 1]) == lower(b[j - 2]) && lower(a[i - 2]) == lower(b[j - 1]))
                d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
        }
    }
    return d[a.size()][b.size()];
}

// Whether word is near enough to name to be taken for a slip of the keyboard: two edits at most
// and at most half the name's letters ("cub", "Cube", "spehre", "drawn"), or the first three
// letters or more of it ("cyl", "norm").
bool isNear(const std::string& word, const std::string& name, std::size_t distance) {
    const bool start = word.size() >= 3 && word.size() < name.size() &&
                       editDistance(word, name.substr(0, word.size())) == 0;
    return (distance <= 2 && 2 * distance <= name.size()) || start;
}

struct NearName {
    const WordEntry* word = nullptr;  // whose kind the name is of
    std::string name;
};

// The name among those the command's words take nearest the word, when one is near: the fewest
// edits, the first in the command's words and their names on a tie.
NearName nearestName(const CommandEntry& command, const std::string& word) {
    NearName nearest;
    std::size_t best = std::numeric_limits<std::size_t>::max();
    for (const WordEntry* entry : command.words) {
        if (!entry->names) continue;
        for (const std::string& name : entry->names()) {
            const std::size_t distance = editDistance(word, name);
            if (isNear(word, name, distance) && distance < best) {
                best = distance;
                nearest = {entry, name};
            }
        }
    }
    return nearest;
}

// A word of the word's kind that some command of the table takes.
const WordEntry* kindElsewhere(const CommandTable& table, const std::string& word) {
    for (const CommandEntry& command : table) {
        for (const WordEntry* entry : command.words) {
            if (entry->isKind(word)) return entry;
        }
    }
    return nullptr;
}

// "a shape is cube, cylinder, cone, sphere or torus; a count an integer from -1000 to 1000": each
// kind of word the command takes, once, with what a word of it is.
std::string kindsText(const CommandEntry& command) {
    std::string text;
    std::vector<std::string> said;
    for (const WordEntry* entry : command.words) {
        if (std::find(said.begin(), said.end(), entry->kind) != said.end()) continue;
        text += std::string(said.empty() ? "a " : "; a ") + entry->kind + (said.empty() ? " is " : " ") +
                entry->expected;
        said.emplace_back(entry->kind);
    }
    return text;
}

std::string unexpected(const std::string& word) { return "unexpected argument " + shownWord(word); }

// The command's words, and the word given for each so far.
class WordSlots {
public:
    explicit WordSlots(const CommandEntry& command) : m_words(command.words), m_filledBy(m_words.size(), nullptr) {}

    // The first word still unfilled of the word's kind, or of any kind.
    std::optional<std::size_t> freeOfKind(const std::string& word) const {
        return firstFree([&](const WordEntry& entry) { return entry.isKind(word); });
    }
    std::optional<std::size_t> firstFree() const {
        return firstFree([](const WordEntry&) { return true; });
    }

    // The command's words of the word's kind, filled or not.
    std::vector<std::size_t> ofKind(const std::string& word) const {
        std::vector<std::size_t> slots;
        for (std::size_t slot = 0; slot < m_words.size(); ++slot) {
            if (m_words[slot]->isKind(word)) slots.push_back(slot);
        }
        return slots;
    }

    const WordEntry& entry(std::size_t slot) const { return *m_words[slot]; }
    const std::string& givenAs(std::size_t slot) const { return *m_filledBy[slot]; }
    void fill(std::size_t slot, const std::string& word) { m_filledBy[slot] = &word; }

    // The first word left out that may not be: one that is not optional, or an optional one of
    // a run given in part. "" when none is.
    std::string missing() const {
        for (std::size_t slot = 0; slot < m_words.size(); ++slot) {
            if (m_filledBy[slot]) continue;
            if (!m_words[slot]->optional) return std::string("missing ") + m_words[slot]->name;
            const std::string run = runLeftInPart(slot);
            if (!run.empty()) return std::string("missing ") + m_words[slot]->name + " (" + run + ")";
        }
        return "";
    }

private:
    template <class Accepts>
    std::optional<std::size_t> firstFree(Accepts accepts) const {
        for (std::size_t slot = 0; slot < m_words.size(); ++slot) {
            if (!m_filledBy[slot] && accepts(*m_words[slot])) return slot;
        }
        return std::nullopt;
    }

    // For an optional word left out, when a word of its run (the optional words next to it) was
    // given: "SEGMENTS_X and SEGMENTS_Y are given both or neither"; else "".
    std::string runLeftInPart(std::size_t slot) const {
        std::size_t begin = slot;
        while (begin > 0 && m_words[begin - 1]->optional) --begin;
        std::size_t end = slot;
        while (end + 1 < m_words.size() && m_words[end + 1]->optional) ++end;
        std::vector<std::string> run;
        bool given = false;
        for (std::size_t other = begin; other <= end; ++other) {
            run.emplace_back(m_words[other]->name);
            given = given || m_filledBy[other];
        }
        if (!given) return "";
        return joined(run, " and ") + " are given " + (run.size() == 2 ? "both or neither" : "all or none");
    }

    const std::vector<const WordEntry*>& m_words;
    std::vector<const std::string*> m_filledBy;
};

// Where a word goes that no word of its kind is free for: nowhere, with the complaint that says
// why, or the first word still wanted when that is a name, to be refused as a bad one of those.
struct StrayWord {
    std::optional<std::size_t> slot;
    std::string complaint;
};

StrayWord placeStray(const CommandTable& table, const CommandEntry& command, const WordSlots& slots,
                     const std::string& word) {
    // every word of its kind is given already: the one word of the kind given twice (SHAPE,
    // PASS), or one more than there are (the counts)
    const std::vector<std::size_t> sameKind = slots.ofKind(word);
    if (sameKind.size() == 1) {
        const std::size_t slot = sameKind[0];
        return {std::nullopt, std::string(slots.entry(slot).name) + " given twice: " + shownWord(slots.givenAs(slot)) +
                                  " and " + shownWord(word)};
    }
    if (!sameKind.empty()) return {std::nullopt, unexpected(word)};
    // a word of a kind only other commands take
    if (const WordEntry* other = kindElsewhere(table, word))
        return {std::nullopt, unexpected(word) + " (" + command.name + " takes no " + other->name + ")"};
    if (command.words.empty()) return {std::nullopt, unexpected(word)};
    // of no kind known: a slip of the keyboard, else what the first name still wanted says of
    // it, else an unknown word
    const NearName near = nearestName(command, word);
    if (near.word) {
        return {std::nullopt, std::string("unknown ") + near.word->kind + " " + shownWord(word) + " (did you mean " +
                                  shownWord(near.name) + "?)"};
    }
    const std::optional<std::size_t> first = slots.firstFree();
    if (!first || !slots.entry(*first).names)
        return {std::nullopt, "unknown word " + shownWord(word) + " (" + kindsText(command) + ")"};
    return {first, ""};
}

}  // namespace

std::string placeWords(const CommandTable& table, const CommandEntry& command, const std::vector<std::string>& words,
                       CommandCall& call) {
    WordSlots slots(command);
    for (const std::string& word : words) {
        std::optional<std::size_t> slot = slots.freeOfKind(word);
        if (!slot) {
            const StrayWord stray = placeStray(table, command, slots, word);
            if (!stray.slot) return stray.complaint;
            slot = stray.slot;
        }
        std::string complaint = call.readWord(*slot, word);
        if (!complaint.empty()) return complaint;
        slots.fill(*slot, word);
    }
    return slots.missing();
}
