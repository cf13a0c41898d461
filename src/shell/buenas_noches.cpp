/*
 * Registers one method by name; calling it loads scene 0.
 */
#include "shell/buenas_noches.h"

#include "platform/game.h"

namespace pradera {

void BuenasNoches::Describe(Schema<BuenasNoches>& s) { s.Method("Despertar", &BuenasNoches::Despertar); }

void BuenasNoches::Despertar() { game().LoadScene(0); }

}  // namespace pradera
