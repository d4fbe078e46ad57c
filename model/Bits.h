#pragma once

// Single bits of the flag words and bit sets that the settings records keep.
template <typename Word>
bool TestBit(Word word, unsigned bit)
{
    return bit < sizeof(Word) * 8 && ((word >> bit) & 1) != 0;
}

// A bit beyond the word's width is ignored.
template <typename Word>
void SetBit(Word &word, unsigned bit, bool on)
{
    if (bit >= sizeof(Word) * 8)
        return;
    const Word mask = Word(Word(1) << bit);
    word = on ? Word(word | mask) : Word(word & Word(~mask));
}
