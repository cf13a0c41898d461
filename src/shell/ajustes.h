#pragma once
// The parents' screen, behind the gate: each picture steps one setting (the volume, the driving
// help, the play-time limit, the Christmas look) and shows where it stands; every change is
// kept at once.
#include "platform/component.h"
#include "platform/game.h"
#include "platform/schema.h"
#include "platform/ui.h"

namespace pradera {

class Ajustes : public Component {
 public:
  static void Describe(Schema<Ajustes>& s);

  ComponentRef<Image> barraVolumen, barraTiempo;
  ComponentRef<Text> minutos;
  ComponentRef<Button> botonAyuda, botonNavidad, botonTiempo;
  Color encendido{0.56f, 0.82f, 0.42f, 1}, apagado{0.62f, 0.62f, 0.62f, 1};

  void Start() override;
  void Volumen();
  void Ayuda();
  void Tiempo();
  void NavidadLook();
  void Volver();

  // The steps a picture goes through, last to first again.
  static constexpr int kVolumes[] = {0, 25, 50, 75, 100};
  static constexpr int kMinutes[] = {0, 10, 20, 30, 45, 60};

 private:
  void Set(const Preferences& p);
  void Show();
};

}  // namespace pradera
