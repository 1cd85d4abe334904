// The engine's search against its plain form: the same answer on every board, query by query.
#include "tests/core/engine_oracle.h"

#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <vector>

#include "game/engine.h"
#include "tests/core/engine_boards.h"
#include "tests/core/same_point.h"

namespace {

testing::Message Describe(const EngineLists& lists) {
    testing::Message m;
    m << "shooter (" << lists.shooterPoint.x << "," << lists.shooterPoint.y << ") same";
    for (const Point p : lists.samePoints) m << " (" << p.x << "," << p.y << ")";
    m << " other";
    for (const Point p : lists.otherPoints) m << " (" << p.x << "," << p.y << ")";
    return m;
}

}  // namespace

TEST(EngineOracle, RandomBoardsGiveTheSameTargetAndTheSameQueryAnswers) {
    std::mt19937 rng(20240611);
    int found = 0, blockedQueries = 0;
    for (int board = 0; board < 600; ++board) {
        EngineLists lists = boards::RandomBoard(rng);
        // Every other board gets same-colour and other-colour points far away on either side: boxes
        // too large for bits, so the engine holds both lists as sorted lines.
        const bool far = board % 2 == 1;
        if (far) {
            const Point s = lists.shooterPoint;
            lists.samePoints.insert(lists.samePoints.end(), {{s.x + 1000000, s.y + 7}, {s.x - 1000000, s.y - 3}});
            lists.otherPoints.insert(lists.otherPoints.end(), {{s.x - 7, s.y - 1000000}, {s.x + 3, s.y + 1000000}});
        }
        SCOPED_TRACE(testing::Message() << "board " << board << ": " << Describe(lists));
        const Point expected = literal::FindBestTarget(lists);
        ASSERT_TRUE(SamePoint(Engine::FindBestTarget(lists), expected));
        if (expected.x != -1) ++found;

        // The queries themselves, at the points, at the centres they yield and at points nearby,
        // with the engine's radius and width and with others.
        const EngineBoard index(lists);
        ASSERT_EQ(index.sameDense, !far && !lists.samePoints.empty());
        ASSERT_EQ(index.otherDense, !far && !lists.otherPoints.empty());
        std::vector<Point> queries = lists.samePoints;
        for (const Point p : lists.samePoints) queries.push_back(literal::ClusterCentre(lists, p.x, p.y, 30));
        for (int i = 0; i < 20; ++i) {
            queries.push_back({lists.shooterPoint.x + std::uniform_int_distribution<int>(-130, 130)(rng),
                               lists.shooterPoint.y + std::uniform_int_distribution<int>(-130, 130)(rng)});
        }
        for (const Point q : queries) {
            for (const int radius : {30, 0, 1, 25, 50, -1}) {
                const Point c = Engine::ClusterCentre(index, q.x, q.y, radius);
                const Point lc = literal::ClusterCentre(lists, q.x, q.y, radius);
                ASSERT_TRUE(SamePoint(c, lc)) << "ClusterCentre (" << q.x << "," << q.y << ") radius " << radius;
                ASSERT_EQ(Engine::CountNeighbours(index, q.x, q.y, radius), literal::CountNeighbours(lists, q.x, q.y, radius))
                    << "CountNeighbours (" << q.x << "," << q.y << ") radius " << radius;
            }
            for (const int width : {25, 0, 10, 40}) {
                const bool blocked = literal::IsPathBlocked(lists, q.x, q.y, width);
                ASSERT_EQ(Engine::IsPathBlocked(index, q.x, q.y, width), blocked)
                    << "IsPathBlocked (" << q.x << "," << q.y << ") width " << width;
                if (blocked && width == 25) ++blockedQueries;
            }
            for (const Point o : lists.otherPoints) {
                ASSERT_EQ(Engine::IsSameSide(lists.shooterPoint, q.x, q.y, o.x, o.y),
                          literal::IsSameSide(lists, q.x, q.y, o.x, o.y));
            }
        }
    }
    // The boards must exercise both outcomes, or the comparison proves little.
    EXPECT_GT(found, 200);
    EXPECT_GT(blockedQueries, 200);
}

TEST(EngineOracle, DiscQueriesAtEveryPointAroundASmallBoard) {
    // Every query point in and around a small board with points on its edges and a duplicate, for
    // radii whose rows fit in one 64-bit word and radii whose rows do not: every edge of a row's
    // stretch meets a point somewhere.
    std::mt19937 rng(7);
    EngineLists lists;
    lists.shooterPoint = {0, 0};
    for (int i = 0; i < 40; ++i) {
        lists.samePoints.push_back(
            {std::uniform_int_distribution<int>(100, 229)(rng), std::uniform_int_distribution<int>(-40, 59)(rng)});
    }
    lists.samePoints.insert(lists.samePoints.end(), {{100, -40}, {229, 59}, {100, 59}, {229, -40}, {150, 10}, {150, 10}});
    const EngineBoard index(lists);
    ASSERT_TRUE(index.sameDense);
    for (const int radius : {0, 1, 7, 30, 31, 32, 50}) {
        for (int y = -100; y <= 120; ++y) {
            for (int x = 40; x <= 290; ++x) {
                const Point c = Engine::ClusterCentre(index, x, y, radius);
                const Point lc = literal::ClusterCentre(lists, x, y, radius);
                ASSERT_TRUE(SamePoint(c, lc)) << "ClusterCentre (" << x << "," << y << ") radius " << radius;
                ASSERT_EQ(Engine::CountNeighbours(index, x, y, radius), literal::CountNeighbours(lists, x, y, radius))
                    << "CountNeighbours (" << x << "," << y << ") radius " << radius;
            }
        }
    }
}

TEST(EngineOracle, ObstaclesJustBeyondTheShooterClearance) {
    // One obstacle at each pixel just over 50 from the shooter, where the nearest blockers lie,
    // against lines of fire to every pixel of two square rings around the shooter; the obstacle
    // alone (bits) and with two far obstacles beside it (lines). The lines that the scan for a
    // blocker skips end just short of such obstacles.
    const Point s{300, 300};
    std::vector<Point> targets;
    for (const int r : {67, 215}) {
        for (int i = -r; i < r; ++i) {
            targets.insert(targets.end(), {{s.x + i, s.y - r}, {s.x + r, s.y + i}, {s.x - i, s.y + r}, {s.x - r, s.y - i}});
        }
    }
    int blocked = 0;
    for (int dy = -51; dy <= 51; ++dy) {
        for (int dx = -51; dx <= 51; ++dx) {
            const int r2 = dx * dx + dy * dy;
            if (r2 <= 2500 || r2 > 51 * 51) continue;
            for (const bool far : {false, true}) {
                EngineLists lists{{}, {{s.x + dx, s.y + dy}}, s};
                if (far) lists.otherPoints.insert(lists.otherPoints.end(), {{s.x - 30000, s.y}, {s.x + 30000, s.y + 3}});
                const EngineBoard index(lists);
                ASSERT_EQ(index.otherDense, !far);
                for (const Point t : targets) {
                    index.recentBlockers.fill(std::nullopt);  // the scan decides, not the blocker of the last shot
                    const bool expected = literal::IsPathBlocked(lists, t.x, t.y, 25);
                    ASSERT_EQ(Engine::IsPathBlocked(index, t.x, t.y, 25), expected)
                        << "obstacle (" << dx << "," << dy << ") from the shooter, target (" << t.x << "," << t.y << ")"
                        << (far ? " with far obstacles" : "");
                    blocked += expected;
                }
            }
        }
    }
    EXPECT_GT(blocked, 10000);
}

TEST(EngineOracle, FullBoardsGiveTheSameTarget) {
    for (const int same : {0, 1, 377, 1200, 2000}) {
        for (const uint32_t seed : {1u, 7u}) {
            SCOPED_TRACE(testing::Message() << same << " same-colour points, seed " << seed);
            EngineLists lists = boards::FullBoard(same, seed);
            const Point expected = literal::FindBestTarget(lists);
            EXPECT_TRUE(SamePoint(Engine::FindBestTarget(lists), expected));
            // The shooter moved next to the chain: many candidates skipped or blocked.
            lists.shooterPoint = {lists.shooterPoint.x + 60, lists.shooterPoint.y + 20};
            const Point moved = literal::FindBestTarget(lists);
            EXPECT_TRUE(SamePoint(Engine::FindBestTarget(lists), moved));
        }
    }
}

TEST(EngineOracle, ScatteredBoardsGiveTheSameTarget) {
    // Pixels strewn over the whole board: nearly every cluster is its own, and most lines of fire
    // are blocked. The plain search takes a few hundred milliseconds for each.
    struct Case {
        const char* what;
        int same, other;
        uint32_t seed;
        int clearRadius;
        bool target;
    } cases[] = {
        {"the benchmark's board", 6000, 6000, 1, 0, true},
        {"the benchmark's larger board", 12000, 12000, 1, 0, true},
        {"another seed", 6000, 6000, 2, 0, true},
        {"four times the obstacles", 6000, 24000, 3, 0, true},
        {"a quarter of the obstacles", 6000, 1500, 4, 0, true},
        {"no same-colour pixel near the shooter", 6000, 6000, 5, 100, false},
        {"no same-colour pixel near the shooter, more pixels", 7000, 9000, 6, 100, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.what << ": " << c.same << " and " << c.other << " points, seed " << c.seed);
        const EngineLists lists = boards::ScatteredBoard(c.same, c.other, c.seed, c.clearRadius);
        const Point expected = literal::FindBestTarget(lists);
        EXPECT_TRUE(SamePoint(Engine::FindBestTarget(lists), expected));
        EXPECT_EQ(expected.x > -1, c.target) << "expected (" << expected.x << "," << expected.y << ")";
    }
}
