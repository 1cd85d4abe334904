/*
 * Runs the board game as a fixed-step simulation driven by its caller: Click presses the button of
 * a menu screen or fires a shot during play, Step advances one kStepMs tick, and TakeEvents hands
 * over what happened since the last call. During play the chain is a vector of balls ordered by
 * track distance s, tail first and head last. Each step MoveChain pushes the back part forward,
 * closes gaps and clears runs where parts meet; MoveShots moves shots in four sub-steps, and
 * LandShot inserts a ball and clears runs of three or more. Gems run on timers on non-classic
 * levels. All randomness comes from one splitmix64 state seeded from the options, so the same seed
 * and inputs replay the same game.
 */
#include "tools/board/game.h"

#include <algorithm>
#include <cmath>

#include "tools/board/layout.h"
#include "tools/board/track.h"

namespace practice {

namespace {

constexpr double kSpacing = kBallSpacing;
constexpr double kTouch = kSpacing + 0.5;  // two balls this close or closer touch
constexpr double kHitDistance = 21;        // a shot meets a ball at this centre distance
constexpr double kShotSpeed = 700;         // pixels per second
constexpr double kRushSpeed = 240;         // the chain rolling in at the start
// Clicks made while this many shots are in flight fire nothing.
constexpr int kMaxShotsInFlight = 3;
// Time from the game ending to the end screen being shown.
constexpr int kEndDelayMs = 800;
constexpr int kGapFlashMs = 1500;
constexpr int kLevelStartFlashMs = 2000;
// How long a gem stays clickable; on Gems levels a wait of kGemWaitMs comes before each gem.
constexpr int kGemShowMs = 7000;
constexpr int kGemWaitMs = 2500;

// Level 1 creeps at 12 per second and each level adds 2, capped at 36 from level 13 on.
double CreepSpeed(int level) {
    return std::min(12.0 + 2.0 * (level - 1), 36.0);
}
// 36 balls on level 1 and 6 more per level, capped at 80 from level 9 on (36 + 6 * 8 = 84).
int BallsForLevel(int level) {
    return std::min(36 + 6 * (level - 1), 80);
}
// Cooldown before the next gem cycle starts; shorter on Gems levels.
int GemCooldownMs(LevelKind kind) {
    return kind == LevelKind::Gems ? 5000 : 6000;
}

bool In(const Rect& r, Point p) {
    return p.x >= r.left && p.x <= r.right && p.y >= r.top && p.y <= r.bottom;
}

struct ButtonOf {
    Rect rect;
    int element;
    const char* caption;
};
// Each non-play screen has one button: its rectangle, the element number reported on a click, and
// its caption. Play has none.
std::optional<ButtonOf> ButtonOn(Screen s) {
    switch (s) {
        case Screen::Sponsor:
            return ButtonOf{kButtonSkip, 15, "SKIP"};
        case Screen::Title:
            return ButtonOf{kButtonPlay, 16, "PLAY"};
        case Screen::Help:
            return ButtonOf{kButtonNext, 14, "NEXT"};
        case Screen::Help2:
            return ButtonOf{kButtonNext, 14, "GOT IT"};
        case Screen::Ready:
            return ButtonOf{kButtonStart, 13, "START"};
        case Screen::GameOver:
        case Screen::GameOverFruit:
        case Screen::GameOverGems:
            return ButtonOf{kButtonPlayAgain, 17, "PLAY AGAIN"};
        case Screen::LevelClear:
            return ButtonOf{kButtonNextLevel, 17, "NEXT LEVEL"};
        case Screen::RoundClear:
            return ButtonOf{kButtonAgain, 17, "AGAIN"};
        case Screen::Play:
            break;
    }
    return std::nullopt;
}

// Elements 21 to 24 have their own rectangles; every other number maps to kRect25.
Rect GemRect(int element) {
    switch (element) {
        case 21:
            return kRect21;
        case 22:
            return kRect22;
        case 23:
            return kRect23;
        case 24:
            return kRect24;
        default:
            return kRect25;
    }
}

}  // namespace

const char* ClickWhatName(ClickResult::What what) {
    switch (what) {
        case ClickResult::What::Nothing:
            return "nothing";
        case ClickResult::What::Button:
            return "button";
        case ClickResult::What::Shot:
            return "shot";
    }
    return "";
}

// Levels below 1 become 1. Starting on the Play screen builds the chain at once; any other start
// screen only reports itself with a ScreenShown event.
Game::Game(const GameOptions& options)
    : rng_(options.seed * 0x9E3779B97F4A7C15ull + 0x2545F4914F6CDD1Dull),
      screen_(options.startScreen),
      level_(std::max(options.startLevel, 1)),
      balls_(options.balls),
      creep_(options.creep),
      freeze_(options.freeze) {
    if (screen_ == Screen::Play)
        StartGame();
    else
        Show(screen_);
}

// Advances the state by a fixed increment and mixes it; the result is reduced mod n, so n must not
// be 0.
uint32_t Game::Random(uint32_t n) {
    // splitmix64
    uint64_t z = (rng_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    return static_cast<uint32_t>(z % n);
}

// Every screen change goes through here, so each one is reported as a ScreenShown event with the
// current level, game number and score.
void Game::Show(Screen screen) {
    screen_ = screen;
    GameEvent e;
    e.kind = GameEvent::Kind::ScreenShown;
    e.screen = screen;
    e.level = level_;
    e.game = game_;
    e.score = score_;
    events_.push_back(e);
}

// The swap hands over the queued events and leaves the queue empty.
std::vector<GameEvent> Game::TakeEvents() {
    std::vector<GameEvent> out;
    out.swap(events_);
    return out;
}

void Game::SetMouse(std::optional<Point> stage) {
    mouse_ = stage;
}

void Game::StartGame() {
    ++game_;
    score_ = 0;
    // A positive ball count from the options overrides the level's count.
    const int n = balls_ > 0 ? balls_ : BallsForLevel(level_);
    chain_.clear();
    for (int i = 0; i < n; ++i) {
        int colour;
        // Redraws any colour that would make three in a row, so the starting chain holds no run of
        // three.
        do {
            colour = 1 + static_cast<int>(Random(kBallColourCount));
        } while (i >= 2 && chain_[i - 1].colour == colour && chain_[i - 2].colour == colour);
        // Balls are laid at negative s, kSpacing apart, with the head one spacing before 0, so the
        // whole chain starts off the track and rushes in.
        chain_.push_back({-(n - i) * kSpacing, colour});
    }
    ballsTotal_ = n;
    shots_.clear();
    rushing_ = true;
    ended_ = false;
    cleared_ = false;
    endDelay_ = 0;
    // The level-start flash reuses the gap-shot flash timer.
    gapFlash_ = kLevelStartFlashMs;
    gemElement_ = 0;
    gemTime_ = 0;
    gemWait_ = 0;
    gemCooldown_ = GemCooldownMs(KindOfLevel(level_));
    // Shooter colours are drawn only from colours present in the chain.
    current_ = RandomChainColour();
    next_ = RandomChainColour();
    Show(Screen::Play);
}

// A cleared level adds 300 before the score goes into the events below.
void Game::EndGame(bool cleared) {
    ended_ = true;
    cleared_ = cleared;
    if (cleared) score_ += 300;
    endDelay_ = kEndDelayMs;
    // Every shot fired gets an event that ends it; these never landed.
    for (const Shot& shot : shots_) {
        GameEvent e;
        e.kind = GameEvent::Kind::ShotDropped;
        e.level = level_;
        e.game = game_;
        e.score = score_;
        e.shot = shot.number;
        events_.push_back(e);
    }
    shots_.clear();
    gemElement_ = 0;
    gemWait_ = 0;
    GameEvent e;
    e.kind = GameEvent::Kind::GameEnded;
    e.screen = Screen::Play;
    e.level = level_;
    e.game = game_;
    e.score = score_;
    e.cleared = cleared;
    events_.push_back(e);
}

void Game::Step() {
    if (screen_ == Screen::Play) StepPlay();
}

// Once ended, each step only counts down the end delay, then picks the end screen by level kind
// and result.
void Game::StepPlay() {
    if (ended_) {
        endDelay_ -= kStepMs;
        if (endDelay_ > 0) return;
        const LevelKind kind = KindOfLevel(level_);
        if (cleared_)
            Show(kind == LevelKind::Gems ? Screen::RoundClear : Screen::LevelClear);
        else
            Show(kind == LevelKind::Classic ? Screen::GameOver
                 : kind == LevelKind::Fruit ? Screen::GameOverFruit
                                            : Screen::GameOverGems);
        return;
    }
    gapFlash_ = std::max(0, gapFlash_ - kStepMs);
    const double length = GameTrack().Length();
    // With freeze on, the chain still rushes in but stops creeping once it has rolled in, and the
    // gem timers pause with it.
    const bool still = freeze_ && !rushing_;
    // Rush speed while rolling in, else a positive creep from the options, else the level's creep;
    // the step's distance is speed * kStepMs / 1000.
    if (!still) MoveChain((rushing_ ? kRushSpeed : creep_ > 0 ? creep_ : CreepSpeed(level_)) * kStepMs / 1000.0);
    if (rushing_ && RolledIn()) {
        rushing_ = false;
        if (freeze_) {
            GameEvent e;
            e.kind = GameEvent::Kind::ChainStill;
            e.level = level_;
            e.game = game_;
            e.score = score_;
            events_.push_back(e);
        }
    }
    MoveShots();
    if (!still) StepGems();
    // An empty chain clears the level; otherwise the head reaching the track's end loses it.
    if (chain_.empty())
        EndGame(true);
    else if (chain_.back().s >= length)
        EndGame(false);
}

// The rush ends once the head passes 30% of the track. With freeze on it also waits for the tail
// to reach s >= 0, unless the head is already within four spacings of the end.
bool Game::RolledIn() const {
    if (chain_.empty()) return true;
    const double length = GameTrack().Length();
    const double head = chain_.back().s;
    if (head < 0.3 * length) return false;
    // A still chain waits for its tail: balls held off the field could never be hit. One too long
    // for the track stops short of the hole instead.
    return !freeze_ || chain_.front().s >= 0 || head >= length - 4 * kSpacing;
}

// Neighbours touch at a distance of at most one spacing plus half a pixel; i must be below size -
// 1.
bool Game::Touching(size_t i) const {
    return chain_[i + 1].s - chain_[i].s <= kTouch;
}

void Game::MoveChain(double distance) {
    if (chain_.empty()) return;
    std::vector<size_t> gaps;
    for (size_t i = 0; i + 1 < chain_.size(); ++i)
        if (!Touching(i)) gaps.push_back(i);
    // Only the back part of the chain is pushed from the entry; the parts ahead wait until it
    // catches up with them.
    const size_t backEnd = gaps.empty() ? chain_.size() : gaps.front() + 1;
    // Only the balls from the tail up to the first gap move; with no gap the whole chain moves.
    for (size_t i = 0; i < backEnd; ++i) chain_[i].s += distance;
    std::vector<size_t> joins;
    // Any ball nearer than one spacing to the one behind it is pushed forward, so a moving back
    // part shoves the parts it reaches ahead of it.
    for (size_t i = 0; i + 1 < chain_.size(); ++i)
        if (chain_[i + 1].s < chain_[i].s + kSpacing) chain_[i + 1].s = chain_[i].s + kSpacing;
    // A gap that touches now was closed during this step.
    for (size_t g : gaps)
        if (Touching(g)) joins.push_back(g);
    // Where two parts meet with one colour on both sides, the run may vanish: a chain reaction.
    for (auto it = joins.rbegin(); it != joins.rend(); ++it) {
        if (*it + 1 >= chain_.size() || chain_[*it].colour != chain_[*it + 1].colour) continue;
        const int vanished = RemoveRunAt(*it);
        if (vanished) {
            // Chain-reaction runs score 20 per ball, against 10 per ball for a shot.
            score_ += 20 * vanished;
            RefreshShooter();
        }
    }
}

// Widens from index over touching neighbours of the same colour; e.g. four touching balls of one
// colour give a run of four, which is erased and counted. Runs shorter than three leave the chain
// unchanged and return 0.
int Game::RemoveRunAt(size_t index) {
    const int colour = chain_[index].colour;
    size_t lo = index, hi = index;
    while (lo > 0 && Touching(lo - 1) && chain_[lo - 1].colour == colour) --lo;
    while (hi + 1 < chain_.size() && Touching(hi) && chain_[hi + 1].colour == colour) ++hi;
    const int count = static_cast<int>(hi - lo + 1);
    if (count < 3) return 0;
    chain_.erase(chain_.begin() + static_cast<std::ptrdiff_t>(lo), chain_.begin() + static_cast<std::ptrdiff_t>(hi) + 1);
    return count;
}

Point Game::BallPosition(const Ball& b) const {
    const TrackPoint p = GameTrack().At(b.s);
    // Track points are relative to the board area and are rounded to whole pixels.
    return {kBoardArea.left + static_cast<int>(std::lround(p.x)), kBoardArea.top + static_cast<int>(std::lround(p.y))};
}

void Game::MoveShots() {
    // Each step's travel is split into four sub-steps, so between hit tests a shot moves only a
    // quarter of its step's distance.
    const double step = kShotSpeed * kStepMs / 1000.0 / 4;
    for (size_t k = 0; k < shots_.size();) {
        Shot& shot = shots_[k];
        bool gone = false;
        for (int sub = 0; sub < 4 && !gone; ++sub) {
            shot.x += shot.dx * step;
            shot.y += shot.dy * step;
            // Going more than 11 pixels past the board ends the shot; it is still reported as
            // ShotLanded, with no colour or vanished count.
            if (shot.x < kBoardArea.left - 11 || shot.x > kBoardArea.right + 11 || shot.y < kBoardArea.top - 11 ||
                shot.y > kBoardArea.bottom + 11) {
                GameEvent e;
                e.kind = GameEvent::Kind::ShotLanded;
                e.level = level_;
                e.game = game_;
                e.score = score_;
                e.shot = shot.number;
                events_.push_back(e);
                gone = true;
                break;
            }
            // Crossing the track between two parts of the chain makes the shot a gap shot.
            double off = 0;
            const double s = GameTrack().Nearest(shot.x - kBoardArea.left, shot.y - kBoardArea.top, &off);
            // Within 10 pixels of the track, the shot counts as passing a gap when its track
            // position lies between two on-track balls that do not touch, more than half a spacing
            // from each. Once set, the flag stays set for the rest of the flight.
            if (off < 10) {
                for (size_t i = 0; i + 1 < chain_.size(); ++i)
                    if (chain_[i].s >= 0 && chain_[i].s + kSpacing / 2 < s && chain_[i + 1].s - kSpacing / 2 > s && !Touching(i))
                        shot.passedGap = true;
            }
            gone = LandShot(shot);
        }
        if (gone)
            shots_.erase(shots_.begin() + static_cast<std::ptrdiff_t>(k));
        else
            ++k;
    }
}

bool Game::LandShot(Shot& shot) {
    // The nearest on-track ball within kHitDistance is hit; balls still at negative s cannot be
    // hit.
    size_t hit = chain_.size();
    double best = kHitDistance * kHitDistance;
    for (size_t i = 0; i < chain_.size(); ++i) {
        if (chain_[i].s < 0) continue;
        const TrackPoint p = GameTrack().At(chain_[i].s);
        const double dx = shot.x - (kBoardArea.left + p.x), dy = shot.y - (kBoardArea.top + p.y);
        const double d2 = dx * dx + dy * dy;
        if (d2 < best) {
            best = d2;
            hit = i;
        }
    }
    if (hit == chain_.size()) return false;
    // The new ball goes on the side of the hit ball that the shot came in on.
    const double sHit = chain_[hit].s;
    const TrackPoint at = GameTrack().At(sHit);
    const TrackPoint dir = GameTrack().Direction(sHit);
    // Projects the shot's offset from the hit ball onto the track direction. Zero or above puts
    // the new ball after the hit ball at sHit + spacing; below puts it at sHit, in front of the
    // hit ball.
    const double along = (shot.x - (kBoardArea.left + at.x)) * dir.x + (shot.y - (kBoardArea.top + at.y)) * dir.y;
    const size_t index = along >= 0 ? hit + 1 : hit;
    chain_.insert(chain_.begin() + static_cast<std::ptrdiff_t>(index), Ball{along >= 0 ? sHit + kSpacing : sHit, shot.colour});
    // Pushes the following balls forward until one already has room, keeping neighbours at least
    // one spacing apart.
    for (size_t j = index; j + 1 < chain_.size() && chain_[j + 1].s < chain_[j].s + kSpacing; ++j)
        chain_[j + 1].s = chain_[j].s + kSpacing;
    const int vanished = RemoveRunAt(index);
    GameEvent e;
    e.kind = GameEvent::Kind::ShotLanded;
    e.level = level_;
    e.game = game_;
    e.colour = shot.colour;
    e.vanished = vanished;
    e.shot = shot.number;
    // A clearing shot scores 10 per ball, plus 50 and a gap flash if it passed a gap on the way.
    if (vanished) {
        score_ += 10 * vanished;
        if (shot.passedGap) {
            score_ += 50;
            gapFlash_ = kGapFlashMs;
            e.gapShot = true;
        }
        // Replaces any shooter colour that no longer appears in the chain.
        RefreshShooter();
    }
    e.score = score_;
    events_.push_back(e);
    return true;
}

// Three states: while a gem shows, gemTime_ counts down; while a wait is pending (Gems levels),
// gemWait_ counts down and then shows element 23, 24 or 25; otherwise the cooldown runs, and when
// it ends a Fruit level shows element 21 or 22 at once.
void Game::StepGems() {
    const LevelKind kind = KindOfLevel(level_);
    if (kind == LevelKind::Classic) return;
    if (gemElement_) {
        gemTime_ -= kStepMs;
        if (gemTime_ <= 0) {
            gemElement_ = 0;
            gemCooldown_ = GemCooldownMs(kind);
        }
    } else if (gemWait_ > 0) {
        gemWait_ -= kStepMs;
        if (gemWait_ <= 0) {
            gemWait_ = 0;
            gemElement_ = 23 + static_cast<int>(Random(3));
            gemTime_ = kGemShowMs;
        }
    } else {
        gemCooldown_ -= kStepMs;
        if (gemCooldown_ <= 0) {
            if (kind == LevelKind::Fruit) {
                gemElement_ = 21 + static_cast<int>(Random(2));
                gemTime_ = kGemShowMs;
            } else {
                gemWait_ = kGemWaitMs;
            }
        }
    }
}

// Picks uniformly among the distinct colours in the chain by counting pick down over them; an
// empty chain gives 0, and Click fires nothing while the current colour is 0.
int Game::RandomChainColour() {
    bool present[kBallColourCount + 1] = {};
    int count = 0;
    for (const Ball& b : chain_)
        if (!present[b.colour]) {
            present[b.colour] = true;
            ++count;
        }
    if (count == 0) return 0;
    int pick = static_cast<int>(Random(static_cast<uint32_t>(count)));
    for (int c = 1; c <= kBallColourCount; ++c)
        if (present[c] && pick-- == 0) return c;
    return 0;
}

// Only colours that have left the chain are redrawn; a colour still in the chain is kept.
void Game::RefreshShooter() {
    auto present = [this](int colour) {
        return std::any_of(chain_.begin(), chain_.end(), [colour](const Ball& b) { return b.colour == colour; });
    };
    if (!present(current_)) current_ = RandomChainColour();
    if (!present(next_)) next_ = RandomChainColour();
}

// Off the Play screen a click counts only on that screen's button, which moves to the next screen
// or starts a game. During play, a click on a showing gem collects it, and the same click may
// still fire a shot.
ClickResult Game::Click(Point p) {
    ClickResult r;
    if (screen_ != Screen::Play) {
        const std::optional<ButtonOf> b = ButtonOn(screen_);
        if (!b || !In(b->rect, p)) return r;
        r.what = ClickResult::What::Button;
        r.element = b->element;
        r.caption = b->caption;
        switch (screen_) {
            case Screen::Sponsor:
                Show(Screen::Title);
                break;
            case Screen::Title:
                Show(Screen::Help);
                break;
            case Screen::Help:
                Show(Screen::Help2);
                break;
            case Screen::Help2:
                Show(Screen::Ready);
                break;
            case Screen::Ready:
                StartGame();
                break;
            case Screen::LevelClear:
            case Screen::RoundClear:
                ++level_;
                StartGame();
                break;
            default:
                StartGame();
                break;  // a game over: the same level again
        }
        return r;
    }
    // Clicks between the game's end and the end screen are ignored.
    if (ended_) return r;
    if (gemElement_ && In(GemRect(gemElement_), p)) {
        r.gemElement = gemElement_;
        score_ += 100;
        GameEvent e;
        e.kind = GameEvent::Kind::GemCollected;
        e.level = level_;
        e.game = game_;
        e.element = gemElement_;
        e.score = score_;
        events_.push_back(e);
        gemElement_ = 0;
        gemCooldown_ = GemCooldownMs(KindOfLevel(level_));
    }
    const double dx = p.x - kShooter.x, dy = p.y - kShooter.y;
    const double len = std::hypot(dx, dy);
    // No shot is fired when the click is off the board, within 12 pixels of the shooter, with no
    // colour to shoot, or with kMaxShotsInFlight shots already out.
    if (!In(kBoardArea, p) || len < 12 || current_ == 0 || static_cast<int>(shots_.size()) >= kMaxShotsInFlight) return r;
    // The shot starts kCurrentBallOffset out from the shooter along the unit aim vector; shot
    // numbers count up over the whole Game, across games.
    Shot shot{kShooter.x + dx / len * kCurrentBallOffset,
              kShooter.y + dy / len * kCurrentBallOffset,
              dx / len,
              dy / len,
              current_,
              false,
              ++shotsFired_};
    shots_.push_back(shot);
    r.what = ClickResult::What::Shot;
    r.colour = current_;
    r.shot = shot.number;
    // The next colour moves up and a new next is drawn; RefreshShooter then replaces either one
    // whose colour has left the chain.
    current_ = next_;
    next_ = RandomChainColour();
    RefreshShooter();
    return r;
}

// Replaces the chain and ends the rush; score, shots and gem timers stay as they are.
void Game::ArrangeForTest(const std::vector<Placed>& chain, int current, int next) {
    chain_.clear();
    for (const Placed& b : chain) chain_.push_back({b.s, b.colour});
    ballsTotal_ = static_cast<int>(chain_.size());
    rushing_ = false;
    current_ = current;
    next_ = next;
}

std::vector<BallSprite> Game::VisibleChain() const {
    std::vector<BallSprite> out;
    for (const Ball& b : chain_) {
        // Balls more than 11 behind the track's start stay hidden.
        if (b.s < -11) continue;
        const Point p = BallPosition(b);
        out.push_back({p.x, p.y, b.colour});
    }
    return out;
}

StageView Game::View() const {
    StageView v;
    v.screen = screen_;
    v.level = level_;
    v.score = score_;
    v.mouse = mouse_;
    // Off the Play screen only the screen, level, score and mouse are filled in.
    if (screen_ != Screen::Play) return v;
    v.chain = VisibleChain();
    for (const Shot& s : shots_)
        v.shots.push_back({static_cast<int>(std::lround(s.x)), static_cast<int>(std::lround(s.y)), s.colour});
    // Shooter colours are left out once the game has ended.
    if (!ended_) {
        v.current = current_;
        v.next = next_;
    }
    if (mouse_) {
        const double dx = mouse_->x - kShooter.x, dy = mouse_->y - kShooter.y;
        const double len = std::hypot(dx, dy);
        // An aim is given only at 12 pixels or more from the shooter, the same threshold Click
        // needs to fire.
        if (len >= 12) {
            v.aimX = dx / len;
            v.aimY = dy / len;
        }
    }
    v.gemElement = gemElement_;
    v.gemWait = gemWait_ > 0;
    v.gapShot = gapFlash_ > 0;
    v.ballsLeft = static_cast<int>(chain_.size());
    v.ballsTotal = ballsTotal_;
    return v;
}

}  // namespace practice
