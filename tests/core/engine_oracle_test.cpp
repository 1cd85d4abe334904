// The engine's search against its plain form: the same answer on every board, query by query.
#include "tests/core/engine_oracle.h"

#include <gtest/gtest.h>

#include <random>

#include "game/engine.h"
#include "tests/core/engine_boards.h"

namespace {

testing::Message Describe(const EngineLists& lists) {
    testing::Message m;
    m << "shooter (" << lists.shooterPoint.x << "," << lists.shooterPoint.y << ") same";
    for (const Point p : lists.samePoints) m << " (" << p.x << "," << p.y << ")";
    m << " other";
    for (const Point p : lists.otherPoints) m << " (" << p.x << "," << p.y << ")";
    return m;
}

bool Same(Point a, Point b) {
    return a.x == b.x && a.y == b.y;
}

}  // namespace

TEST(EngineOracle, RandomBoardsGiveTheSameTargetAndTheSameQueryAnswers) {
    std::mt19937 rng(20240611);
    int found = 0, blockedQueries = 0;
    for (int board = 0; board < 600; ++board) {
        const EngineLists lists = boards::RandomBoard(rng);
        SCOPED_TRACE(testing::Message() << "board " << board << ": " << Describe(lists));
        const Point expected = literal::FindBestTarget(lists);
        ASSERT_TRUE(Same(Engine::FindBestTarget(lists), expected)) << "expected (" << expected.x << "," << expected.y << ")";
        if (expected.x != -1) ++found;

        // The queries themselves, at the points, at the centres they yield and at points nearby,
        // with the engine's radius and width and with others.
        const EngineBoard index(lists);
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
                ASSERT_TRUE(Same(c, lc)) << "ClusterCentre (" << q.x << "," << q.y << ") radius " << radius;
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

TEST(EngineOracle, FullBoardsGiveTheSameTarget) {
    for (const int same : {0, 1, 377, 1200, 2000}) {
        for (const uint32_t seed : {1u, 7u}) {
            SCOPED_TRACE(testing::Message() << same << " same-colour points, seed " << seed);
            EngineLists lists = boards::FullBoard(same, seed);
            const Point expected = literal::FindBestTarget(lists);
            EXPECT_TRUE(Same(Engine::FindBestTarget(lists), expected)) << "expected (" << expected.x << "," << expected.y << ")";
            // The shooter moved next to the chain: many candidates skipped or blocked.
            lists.shooterPoint = {lists.shooterPoint.x + 60, lists.shooterPoint.y + 20};
            const Point moved = literal::FindBestTarget(lists);
            EXPECT_TRUE(Same(Engine::FindBestTarget(lists), moved)) << "expected (" << moved.x << "," << moved.y << ")";
        }
    }
}
