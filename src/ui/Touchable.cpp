/*
 * Registers the component here, once; its behaviour sits inline in the header.
 */
#include "ui/Touchable.h"

INKFROG_REGISTER_COMPONENT(Touchable)
