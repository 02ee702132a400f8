/*
 * Registers the hot boards, which combine SizedBoard's sizing with HotItem's contact reports.
 */
#include "level/props/HotBoardStatic.h"

INKFROG_REGISTER_COMPONENT(HotBoardStatic)
INKFROG_REGISTER_COMPONENT(InvisibleHotBoardStatic)
