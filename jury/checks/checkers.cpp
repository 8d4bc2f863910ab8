/*
 * Looks a checker up by exact name in a short fixed list, returning null when none matches.
 */
#include "checkers.h"

#include "movecheck_check.h"
#include "numcheck_check.h"
#include "sightcheck_check.h"

namespace jury {

const Checker* find_checker(std::string_view name) {
    for (const Checker* c : {&sightcheck_checker, &task4::checker, &task3::checker, &numcheck_checker})
        if (name == c->name) return c;
    return nullptr;
}

}  // namespace jury
