/*
 * Lengthens the wait in steps, 125, 225, 325, then 425 ms, where it stays.
 */
#include "protocol/AnswerTimeout.h"

void AnswerTimeout::Mismatch()
{
    if (timeoutMs < maximumMs)
        timeoutMs += stepMs;
}
