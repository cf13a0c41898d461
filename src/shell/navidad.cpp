#include "shell/navidad.h"

namespace pradera {

void Navidad::Describe(Schema<Navidad>& s) {
  s.Field("gorro1", &Navidad::gorro1).Field("gorro2", &Navidad::gorro2).Field("boton", &Navidad::boton);
  s.Method("Gorros", &Navidad::Gorros);
}

// The hats are left as the scene holds them (hidden).
void Navidad::Start() { melodia = false; }

void Navidad::Gorros() {
  Get<AudioSource>().PlayOneShot(boton);
  if (melodia) {
    melodia = false;
    gorro1.SetActive(false);
    gorro2.SetActive(false);
  } else {
    melodia = true;
    gorro1.SetActive(true);
    gorro2.SetActive(true);
  }
}

}  // namespace pradera
