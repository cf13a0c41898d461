#pragma once
// The buttons of the driving scene: the three ways to start a drive, the pause panel, the exits,
// the lights and the switch between tractor and car. Its spawn point and vehicles are the ones
// a ramp course placement moves.
#include "platform/assets.h"
#include "platform/schema.h"
#include "platform/ui.h"

namespace pradera {

class Generar;

class BotonesUI : public Component {
 public:
  GameObject tractor, auto_, jeep;
  GameObject toro, tRex;
  GameObject panel;
  GameObject botonHome;
  GameObject controles;
  GameObject panelPrincipal;
  GameObject lucesTractor, lucesAuto, lucesJeep;
  bool encenderLuz = false;
  bool cambiar = false;
  GameObject panelFlores;
  AudioClip boton, comenzar;
  GameObject Swich_Collider;
  GameObject acelera;
  Template plataformas;
  GameObject spawn;
  GameObject textN;
  GameObject botonContinuar;
  GameObject chasis, carroceria;
  GameObject iconoCambiar;
  Sprite iconoTractor, iconoAuto;
  ComponentRef<Generar> genera;

  static void Describe(Schema<BotonesUI>& s);

  void BotonPlay0();
  void BotonPlay1();
  void BotonPlay2();
  void BotonPlay();
  void Acelera();
  void MostrarPanel();
  void Reiniciar();
  void ReiniciarPartido();
  void ReiniciarNivel();
  void Home();
  void JugarDeNuevo();
  void Luces();
  void BotonCambiar();

 private:
  Sequence DesactivaGenerar();
  bool enMarcha_ = false;  // a play action started the drive
};

}  // namespace pradera
