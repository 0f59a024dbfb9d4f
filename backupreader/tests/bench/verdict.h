/*
** What every benchmark prints beside a figure and its goal.
*/
#ifndef VERDICT_H
#define VERDICT_H

namespace bench {

inline const char *Verdict(bool met)
{
    return met ? "MET" : "NOT MET";
}

} // namespace bench

#endif
