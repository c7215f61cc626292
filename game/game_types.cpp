/*
 * Hands the game's classes to the engine's reflection registry in one straight run, with no
 * condition or early exit between the calls. A call passes nothing but the class as its template
 * argument; field and method names come from the class's own static Describe, as in Door or
 * BallHolder. A new field is therefore added in its class, while a new class needs both an include
 * and a line here.
 */
#include "game/game_types.hpp"

#include "engine/core/reflection.hpp"
#include "game/drawing/drawing_manager.hpp"
#include "game/editor/editor_panel.hpp"
#include "game/events/event_manager.hpp"
#include "game/level/appearance_adapter.hpp"
#include "game/level/area_checker.hpp"
#include "game/level/ball_controller.hpp"
#include "game/level/ball_holder.hpp"
#include "game/level/change_appearance_trigger.hpp"
#include "game/level/check_for_ball.hpp"
#include "game/level/door.hpp"
#include "game/level/door_guide.hpp"
#include "game/level/gravity_controller.hpp"
#include "game/level/in_gate.hpp"
#include "game/level/invert_gravity_trigger.hpp"
#include "game/level/key_of_door.hpp"
#include "game/level/level_outcome_reporter.hpp"
#include "game/level/level_starter.hpp"
#include "game/level/motion_guide.hpp"
#include "game/level/mousey.hpp"
#include "game/level/move_stuff.hpp"
#include "game/level/out_gate.hpp"
#include "game/level/rotatable_stuff.hpp"
#include "game/level/rotate_stuff.hpp"
#include "game/level/sprite_fade.hpp"
#include "game/level/straight_move.hpp"
#include "game/level/transporter.hpp"
#include "game/screens/achive_bar.hpp"
#include "game/screens/ball_counter.hpp"
#include "game/screens/banner_clearance.hpp"
#include "game/screens/color_mark.hpp"
#include "game/screens/completed_note.hpp"
#include "game/screens/level_button.hpp"
#include "game/screens/level_thumbnail.hpp"
#include "game/screens/link_notice.hpp"
#include "game/screens/lost_ball_window.hpp"
#include "game/screens/menu_panel.hpp"
#include "game/screens/mode_panel.hpp"
#include "game/screens/on_screen_keyboard.hpp"
#include "game/screens/pause_window.hpp"
#include "game/screens/playing_panel.hpp"
#include "game/screens/pop_in.hpp"
#include "game/screens/settings_window.hpp"
#include "game/screens/show_link_game.hpp"
#include "game/screens/solution_hint.hpp"
#include "game/screens/sound_controller.hpp"
#include "game/screens/splash_panel.hpp"
#include "game/screens/star_needs.hpp"
#include "game/screens/stroke_undo.hpp"
#include "game/screens/time_window.hpp"
#include "game/screens/tutorial_hint.hpp"
#include "game/screens/unsaved_progress_note.hpp"
#include "game/screens/user_level_tile.hpp"
#include "game/screens/user_levels_page.hpp"
#include "game/state/color_data.hpp"
#include "game/state/game_manager.hpp"
#include "game/state/target_score.hpp"

namespace game {

// The function keeps no flag of its own, so the repeat calls its header allows depend on
// RegisterType accepting a type it already holds.
void RegisterGameTypes() {
  engine::RegisterType<EditorPanel>();
  engine::RegisterType<EventManager>();
  engine::RegisterType<GameManager>();
  engine::RegisterType<TargetScore>();
  engine::RegisterType<ColorData>();
  engine::RegisterType<PopIn>();
  engine::RegisterType<DrawingManager>();
  engine::RegisterType<AreaChecker>();
  engine::RegisterType<Mousey>();
  // Its gravityColors list is indexed by InvertType, so it takes three entries to cover every
  // kind: with two, INVERT (2) fails the range check and the ball keeps its colour.
  engine::RegisterType<BallController>();
  engine::RegisterType<BallHolder>();
  // Its Describe is empty; the class is listed all the same, since registration is not tied to
  // having fields.
  engine::RegisterType<CheckForBall>();
  engine::RegisterType<GravityController>();
  engine::RegisterType<InvertGravityTrigger>();
  // Besides its fields, Door describes ChangeDoorState as a method; the cast there picks the int
  // overload, so the state is passed as a number.
  engine::RegisterType<Door>();
  // Reads closeScale from a Door on its own object and draws nothing without one.
  engine::RegisterType<DoorGuide>();
  engine::RegisterType<KeyOfDoor>();
  engine::RegisterType<InGate>();
  engine::RegisterType<OutGate>();
  engine::RegisterType<Transporter>();
  // This trigger and the adapter below hold no reference to each other; the appearance event alone
  // connects them.
  engine::RegisterType<ChangeAppearanceTrigger>();
  engine::RegisterType<AppearanceAdapter>();
  engine::RegisterType<SpriteFade>();
  engine::RegisterType<MoveStuff>();
  // The class name starts with a lower-case letter, unlike its neighbours, and must be spelled
  // here as declared.
  engine::RegisterType<straightMove>();
  engine::RegisterType<RotateStuff>();
  engine::RegisterType<RotatableStuff>();
  engine::RegisterType<MotionGuide>();
  engine::RegisterType<LevelOutcomeReporter>();
  engine::RegisterType<LevelStarter>();
  engine::RegisterType<TimeWindow>();
  engine::RegisterType<AchiveBar>();
  engine::RegisterType<PlayingPanel>();
  engine::RegisterType<SoundController>();
  engine::RegisterType<SplashPanel>();
  engine::RegisterType<ModePanel>();
  engine::RegisterType<LevelButton>();
  engine::RegisterType<MenuPanel>();
  engine::RegisterType<LevelThumbnail>();
  engine::RegisterType<UserLevelTile>();
  engine::RegisterType<OnScreenKeyboard>();
  engine::RegisterType<UserLevelsPage>();
  engine::RegisterType<ShowLinkGame>();
  engine::RegisterType<PauseWindow>();
  engine::RegisterType<LostBallWindow>();
  engine::RegisterType<StrokeUndo>();
  engine::RegisterType<BallCounter>();
  engine::RegisterType<UnsavedProgressNote>();
  engine::RegisterType<CompletedNote>();
  engine::RegisterType<BannerClearance>();
  engine::RegisterType<SolutionHint>();
  engine::RegisterType<TutorialHint>();
  engine::RegisterType<StarNeeds>();
  engine::RegisterType<ColorMark>();
  engine::RegisterType<LinkNotice>();
  engine::RegisterType<SettingsWindow>();
}

}  // namespace game
