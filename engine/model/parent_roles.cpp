// The parent role checks declared in parent_roles.h, shared by recomputation, the conic fitting
// and the placement of values.
#include "engine/model/parent_roles.h"

bool isUsableParent(const elem* p, ClassMask role) {
    if (!p) return false;
    const std::int32_t c = classOfKind(p->kind);
    if (c < 0 || !(role & (ClassMask{1} << c))) return false;
    return p->defined != 0;
}

bool requireParents(elem* e, ClassMask role1, ClassMask role2, ClassMask role3) {
    const bool ok = (role1 == RoleNone || isUsableParent(e->parent1, role1)) &&
                    (role2 == RoleNone || isUsableParent(e->parent2, role2)) &&
                    (role3 == RoleNone || isUsableParent(e->parent3, role3));
    if (!ok) e->defined = 0;
    return ok;
}

bool requireReference(elem* owner, const elem* ref, ClassMask role) {
    if (isUsableParent(ref, role)) return true;
    owner->defined = 0;
    return false;
}
