// The parents' screen on the shipped content: its pictures step each setting, the screen shows
// where each stands, every change is kept at once, and what was kept is what the next run's
// screen opens with.
#include "shell/ajustes.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/ui.h"
#include "settings.h"
#include "state/game_state.h"
#include "support/test_engine.h"

namespace pradera::ajustes_test {
namespace {

class AjustesTest : public ::testing::Test {
 protected:
  void Open(testing::TestEngine& t) {
    t->KeepPreferencesWith([this](const Preferences& p) { store.Save(WithPreferences(store.Load(), p)); });
    t->Boot(std::string("ajustes"));
    t.Frames(1);
  }
  void Press(testing::TestEngine& t, const char* button) {
    t->input().presses.push_back(button);
    t.Frames(1);
  }

  testing::TempContent tmp{{}};
  SettingsStore store{(std::filesystem::path(tmp.dir()) / "settings.json").string()};
};

TEST_F(AjustesTest, EachPictureStepsItsSettingAndTheNextRunHasIt) {
  {
    testing::TestEngine t(testing::ShippedContent());
    Open(t);
    EXPECT_EQ(t->preferences(), Preferences{}) << "nothing set: the defaults";
    Press(t, "Ayuda");
    Press(t, "Tiempo");
    Press(t, "Tiempo");
    Press(t, "Volumen");  // from the top, round to silence
    Press(t, "Volumen");
    Press(t, "Navidad");
    const Preferences p = t->preferences();
    EXPECT_TRUE(p.assist);
    EXPECT_EQ(p.timeLimit, 20);
    EXPECT_EQ(p.volume, 25);
    EXPECT_TRUE(p.christmas);
    EXPECT_TRUE(state::Navidad::melodia) << "the menu opens in the look chosen";
    EXPECT_FLOAT_EQ(t.Object("TiempoBarra").Get<Image>().fillAmount, 20.0f / 60.0f);
    EXPECT_FLOAT_EQ(t.Object("VolumenBarra").Get<Image>().fillAmount, 0.25f);
    EXPECT_EQ(t.Object("Minutos").Get<Text>().text, "20");
    EXPECT_EQ(t.Object("Ayuda").Get<Button>().color, t.Object("Ajustes").Get<Ajustes>().encendido);
    Press(t, "Volver");
    EXPECT_EQ(t->sceneName(), "menu");
  }
  // A restart: the settings file is read again and the screen opens as it was left.
  const Settings kept = store.Load();
  EXPECT_EQ(PreferencesOf(kept), (Preferences{.volume = 25, .assist = true, .timeLimit = 20, .christmas = true}));
  testing::TestEngine again(testing::ShippedContent());
  again->SetPreferences(PreferencesOf(kept));
  Open(again);
  EXPECT_EQ(again.Object("Minutos").Get<Text>().text, "20");
  EXPECT_EQ(again.Object("Navidad").Get<Button>().color, again.Object("Ajustes").Get<Ajustes>().encendido);
  Press(again, "Tiempo");
  Press(again, "Tiempo");
  Press(again, "Tiempo");
  Press(again, "Tiempo");
  EXPECT_EQ(again->preferences().timeLimit, 0) << "past the longest limit: none";
  EXPECT_EQ(again.Object("Tiempo").Get<Button>().color, again.Object("Ajustes").Get<Ajustes>().apagado);
  EXPECT_EQ(store.Load().timeLimit, 0);
}

}  // namespace
}  // namespace pradera::ajustes_test
